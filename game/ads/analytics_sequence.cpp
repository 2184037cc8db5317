/*
 * Reports funnel steps strictly in order, keeping `state` and the stored setting in step.
 */
#include "ads/analytics_sequence.h"

#include <limits>

#include "engine/data/settings.h"
#include "engine/platform/platform.h"

AnalyticsSequence::AnalyticsSequence(std::string name, std::string stateKey)
    : eventName(std::move(name)), key(std::move(stateKey)) {
    // Reads the member `key`, because stateKey has been moved from.
    const int stored = engine::Settings::getInt(key, -1);
    // A value that a 16-bit step index cannot hold is not ours: start from nothing.
    state = (stored >= -1 && stored <= std::numeric_limits<std::int16_t>::max())
                ? static_cast<std::int16_t>(stored)
                : std::int16_t{-1};
}

// Progress is stored as an index, so reordering the steps changes what it means.
void AnalyticsSequence::setEvents(std::vector<std::string> steps) {
    events = std::move(steps);
}

// With steps a, b, b and state 0, one call for b reports both.
void AnalyticsSequence::saveNextEvent(const std::string& step) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == step) saveNextEvent(static_cast<int>(i));
}

void AnalyticsSequence::saveNextEvent(int index) {
    // At state 1 only index 2 passes; repeats and skips are dropped.
    if (index != state + 1 || index < 0 || index >= static_cast<int>(events.size())) return;
    engine::Platform::analytics().logEvent(eventName,
                                           {{key, events[static_cast<std::size_t>(index)]}});
    engine::Settings::setInt(key, index);
    state = static_cast<std::int16_t>(index);
}
