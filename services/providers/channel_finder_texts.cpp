/*
 * Composes the finder's sentences from a provider's fields, inserting name, channel and phone as
 * they are. Whether the provider carries the channel is for the caller to decide before choosing a
 * sentence.
 */
#include "services/providers/channel_finder_texts.h"

namespace ovl::channel_finder_texts {

ProviderLabelText providerLabelText(const std::optional<OVLTVExtendedDetailTVProvider>& selected)
{
    // A selected provider with an empty name still shows the placeholder.
    if (selected && !selected->name.empty()) return {selected->name, false};
    return {kChooseProvider, true};
}

ResultText availableResult(const OVLTVExtendedDetailTVProvider& provider)
{
    std::string channel = "channel " + provider.channel;
    ResultText result;
    result.text = "Great News -- Orvandelyte Channel is available through " + provider.name + " on " + channel + "!";
    // The search is case-sensitive, so the capitalised "Channel" earlier in the sentence does not
    // match. For the name "Acme" and channel "7" the part starts at 63 and is 9 bytes long.
    result.channelStart = result.text.find(channel);
    result.channelLength = channel.size();
    return result;
}

std::string availableContact(const OVLTVExtendedDetailTVProvider& provider)
{
    return "If you're not seeing Orvandelyte Channel as part of your channel lineup, please call " + provider.name +
           " at " + provider.phone + " for subscription details.";
}

std::string notAvailableResult(const OVLTVExtendedDetailTVProvider& provider)
{
    return "Unfortunately, " + provider.name + " does not offer Orvandelyte Channel in your area.";
}

std::string notAvailableContact() { return "Tell your provider you want Orvandelyte Channel as part of your channel lineup!"; }

}  // namespace ovl::channel_finder_texts
