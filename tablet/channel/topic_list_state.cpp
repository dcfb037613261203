/*
 * Defines the topic list's starting state: closed, with no tags chosen.
 */
#include "tablet/channel/topic_list_state.h"

namespace OVL::LiveLayer {

int chosenTopicCount = 0;
bool tagListOpen = false;
int tagListLeft = 775;

}  // namespace OVL::LiveLayer
