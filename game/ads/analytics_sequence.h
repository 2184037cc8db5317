#pragma once
// A funnel: an ordered list of named steps, each reported to the analytics service once
// and in order. How far the player has got is kept in the settings under `key` (which is
// also the event's parameter name), so it carries across launches.
#include <cstdint>
#include <string>
#include <vector>

class AnalyticsSequence {
  public:
    std::string eventName;
    std::string key;
    std::vector<std::string> events;
    // Index of the last reported step; -1 for none.
    std::int16_t state = -1;

    AnalyticsSequence(std::string eventName, std::string key);
    void setEvents(std::vector<std::string> steps);
    // Every step of that name, in order (each only if it is the next one).
    void saveNextEvent(const std::string& step);
    void saveNextEvent(int index);
};
