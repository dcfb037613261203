#pragma once

#include "platform/foundation/date.h"
#include "services/data/data_store.h"

namespace ovl::test {

// The schedule's slots that stay current for the whole test program. A slot
// leaves the schedule an hour after it starts, by the system's clock, and the
// demo schedule's slots start on the hour or the half hour, so one that started
// within the last hour can leave between two readings (a ThreadSanitizer run
// of one test takes minutes). The slots starting an hour or more after the
// program's first reading stay.
inline TimeSlotList lastingSlotsOf(OVLDataStore& store)
{
    static const foundation::Date from = foundation::Date::now().addingTimeInterval(3600);
    TimeSlotList lasting;
    for (const auto& slot : store.allScheduleTimeslotModels())
        if (slot->date() && *slot->date() >= from) lasting.push_back(slot);
    return lasting;
}

}  // namespace ovl::test
