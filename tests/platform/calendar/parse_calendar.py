"""Reads one calendar file with Python's icalendar package and prints, as
one JSON list, what a calendar program sees of each event."""
import json
import sys

import icalendar


def seconds(value):
    return int(value.dt.timestamp())


def main(path):
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    events = []
    for event in calendar.walk("VEVENT"):
        alarms = [int(alarm.get("TRIGGER").dt.total_seconds()) for alarm in event.walk("VALARM")]
        events.append({
            "uid": str(event.get("UID")),
            "summary": str(event.get("SUMMARY")),
            "location": str(event.get("LOCATION", "")),
            "description": str(event.get("DESCRIPTION", "")),
            "url": str(event.get("URL", "")),
            "start": seconds(event.get("DTSTART")),
            "end": seconds(event.get("DTEND")),
            "alarms": alarms,
        })
    print(json.dumps({"version": str(calendar.get("VERSION")), "events": events}))


if __name__ == "__main__":
    main(sys.argv[1])
