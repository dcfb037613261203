// What a device reads back of the cloud: a record's system fields (kept in
// the sync-state file), its field values as the database stores them, and the
// change and identity tokens. Whatever decodes encodes again to the same
// thing; the field values of a record read back as themselves.
#include "fuzz/fuzz_input.h"
#include "platform/cloud/record.h"
#include "platform/cloud/tokens.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const foundation::Data bytes(data, data + size);
    if (const auto record = cloud::Record::fromSystemFields(bytes)) {
        const auto again = cloud::Record::fromSystemFields(record->encodeSystemFields());
        require(again && again->recordType() == record->recordType() && again->recordID() == record->recordID() &&
                again->recordChangeTag() == record->recordChangeTag());
    }
    if (const auto token = cloud::ServerChangeToken::decode(bytes))
        require(cloud::ServerChangeToken::decode(token->encoded()) == token);
    if (const auto identity = cloud::IdentityToken::decode(bytes))
        require(cloud::IdentityToken::decode(identity->encoded()) == identity);

    cloud::Record fields("FavoriteVideo", cloud::RecordID{"42", cloud::ZoneID{"FavoriteVideosZone"}});
    fields.setEncodedFields(std::string(ovl_fuzz::text(data, size)));
    cloud::Record copy("FavoriteVideo", fields.recordID());
    copy.setEncodedFields(fields.encodedFields());
    require(copy.fields() == fields.fields());
    return 0;
}
