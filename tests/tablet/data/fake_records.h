/*
 * Makes shows and series from an id and a title, so that code working on airings can look them up
 * without a store.
 */
#pragma once

#include <map>
#include <memory>

#include "tests/tablet/data/fake_names.h"
#include "tablet/data/schedule.h"

// A few shows and series by id, in place of the store.
class FakeRecords : public OVL::Data::AiringRecords {
public:
    Show* addShow(int id, const std::string& title)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("presentationTitle", title);
        // Adding an id again destroys the earlier record, and pointers handed out for it become
        // invalid.
        shows[id] = std::make_unique<Show>(row, nullptr, names);
        return shows[id].get();
    }
    Series* addSeries(int id, const std::string& title)
    {
        lm::Dictionary row;
        row.set("id", id).set("title", title).set("presentationTitle", title);
        series[id] = std::make_unique<Series>(row, names);
        return series[id].get();
    }
    Show* showForId(int id) override { return shows.count(id) ? shows[id].get() : nullptr; }
    Series* seriesForId(int id) override { return series.count(id) ? series[id].get() : nullptr; }

    // The records are built with this object, so it is declared before them and destroyed after
    // them.
    FakeNames names;
    std::map<int, std::unique_ptr<Show>> shows;
    std::map<int, std::unique_ptr<Series>> series;
};
