/*
 * Gathers frame timings and named values during a run and turns them into one JSON report. add()
 * and addValue() just store raw samples; toJson() does the statistics, passing each phase, the
 * per-frame totals and the named series through summarise(). Memory therefore grows with the
 * number of frames, and toJson() can be called repeatedly because it works on copies.
 */
#include "engine/core/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void FrameStats::add(const FrameTimings& t) {
    frames_.push_back(t);
}

// The first call for a name fixes its unit; the seconds argument of later calls is ignored.
void FrameStats::addValue(const std::string& name, double value, bool seconds) {
    for (Series& s : series_)
        if (s.name == name) {
            s.values.push_back(value);
            return;
        }
    series_.push_back({name, seconds, {value}});
}

long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

namespace {
nlohmann::json summarise(std::vector<double> v, bool seconds = true) {
    nlohmann::json j;
    // Without samples the result is JSON null, which avoids dividing by zero and calling back() on
    // an empty vector.
    if (v.empty()) return j;
    const double unit = seconds ? 1000.0 : 1.0;
    const char* suffix = seconds ? "_ms" : "";
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    // Nearest-rank percentile on the sorted values, rounding the index to the closest. With 4
    // values p50 gives 0.5 * 3 + 0.5 = 2, the third value; with 5 values p99 gives 4.46, cut to 4,
    // the largest.
    auto pct = [&](double p) {
        std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
        return v[std::min(i, v.size() - 1)] * unit;
    };
    j[std::string("mean") + suffix] = sum / static_cast<double>(v.size()) * unit;
    j[std::string("p50") + suffix] = pct(0.50);
    j[std::string("p99") + suffix] = pct(0.99);
    j[std::string("max") + suffix] = v.back() * unit;
    return j;
}
}  // namespace

std::string FrameStats::toJson() const {
    nlohmann::json j;
    j["frames"] = frames_.size();
    nlohmann::json phases;
    std::vector<double> total, updates;
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
        std::vector<double> v;
        for (const auto& f : frames_)
            v.push_back(f.seconds[static_cast<std::size_t>(p)]);
        phases[phaseName(static_cast<Phase>(p))] = summarise(std::move(v));
    }
    // Totals are summed per frame before ranking, because percentiles of separate phases do not
    // add up to the percentile of a whole frame.
    for (const auto& f : frames_) {
        double all = 0, upd = 0;
        for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
            double s = f.seconds[static_cast<std::size_t>(p)];
            all += s;
            // Everything but rendering and the scene switch: the game's own frame work.
            if (p != static_cast<int>(Phase::Render) && p != static_cast<int>(Phase::SceneChange))
                upd += s;
        }
        total.push_back(all);
        updates.push_back(upd);
    }
    j["phases"] = phases;
    j["frame"] = summarise(std::move(total));
    j["update_phases"] = summarise(std::move(updates));
    if (!series_.empty()) {
        nlohmann::json named;
        for (const Series& s : series_)
            named[s.name] = summarise(s.values, s.seconds);
        j["render"] = named;
    }
    j["peak_rss_kib"] = peakRssKiB();
    return j.dump(2);
}

}  // namespace engine
