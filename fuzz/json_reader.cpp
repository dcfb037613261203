// The JSON reader: whatever the fast reader takes, the exact reader takes as
// the same value; parseJson accepts exactly what the exact reader accepts; and
// whatever is read writes back and reads again to the same value.
#include "fuzz/fuzz_input.h"
#include "platform/foundation/json.h"
#include "platform/foundation/json_fast_reader.h"
#include "platform/foundation/json_reader.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = ovl_fuzz::text(data, size);
    const auto fast = foundation::detail::readJsonFast(text);
    const auto exact = foundation::readJsonDocument(text);
    require(!fast || (exact && *fast == *exact.value));
    const auto parsed = foundation::parseJson(text);
    require(bool(parsed) == bool(exact));
    require(parsed || !parsed.error.empty());
    if (!parsed) return 0;
    const auto again = foundation::parseJson(foundation::writeJson(*parsed.value));
    require(again && *again.value == *parsed.value);
    return 0;
}
