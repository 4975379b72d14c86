#include "logic/soakstats.h"

#include <algorithm>
#include <cstdio>

namespace kova::soak {

const std::vector<TCountColumn>& CountColumns() {
    static const std::vector<TCountColumn> columns = {
        {"working set MB", &TMinuteRow::WorkingSetMb, nullptr, 1.0},
        {"private MB", &TMinuteRow::PrivateMb, nullptr, 1.0},
        {"GDI objects", nullptr, &TMinuteRow::Gdi, 0},
        {"USER windows", nullptr, &TMinuteRow::User, 0},
        {"handles", nullptr, &TMinuteRow::Handles, 0},
    };
    return columns;
}

double ValueOf(const TMinuteRow& row, const TCountColumn& column) {
    return column.Real ? row.*column.Real : static_cast<double>(row.*column.Whole);
}

double SlopePerHour(const std::vector<double>& perMinute) {
    const std::size_t n = perMinute.size();
    if (n < 2) return 0;
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sx += static_cast<double>(i);
        sy += perMinute[i];
    }
    const double mx = sx / static_cast<double>(n), my = sy / static_cast<double>(n);
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = static_cast<double>(i) - mx;
        sxy += dx * (perMinute[i] - my);
        sxx += dx * dx;
    }
    return sxx == 0 ? 0 : sxy / sxx * 60.0;
}

bool GrowsEveryRow(const std::vector<double>& values, double noise) {
    if (values.size() < 2) return false;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (!(values[i] > values[i - 1] + noise)) return false;
    return true;
}

bool IsLate(const TTurnTiming& turn, uint32_t periodMs) {
    const std::optional<uint32_t> delay = ActivationDelay(turn);
    return !delay || *delay > periodMs + 50;
}

std::optional<uint32_t> ActivationDelay(const TTurnTiming& turn) {
    if (turn.ActivatedMs == 0) return std::nullopt;
    const auto delay = static_cast<int32_t>(turn.ActivatedMs - turn.ShownMs);
    return delay < 0 ? 0u : static_cast<uint32_t>(delay);
}

std::string RowHeader() {
    return "minute  working set MB  private MB   GDI  USER  handles  scans  longest gap ms  turns  late  "
           "late in work  events";
}

std::string FormatRow(const TMinuteRow& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%6d%s %14.1f %11.1f %5ld %5ld %8ld %6ld %15ld %6ld %5ld %13ld  ", r.Minute,
                  r.Quiet ? "q" : " ", r.WorkingSetMb, r.PrivateMb, r.Gdi, r.User, r.Handles, r.Scans,
                  r.LongestGapMs, r.Turns, r.Late, r.LateDuringWork);
    return line + r.Events;
}

uint32_t CoveredMs(TSpan span, const std::vector<TSpan>& others) {
    // Offsets from the span's start, so that a wrapped clock compares.
    std::vector<std::pair<uint32_t, uint32_t>> parts;
    const uint32_t length = span.End - span.Start;
    for (const TSpan& o : others) {
        const auto from = static_cast<int64_t>(static_cast<int32_t>(o.Start - span.Start));
        const auto to = static_cast<int64_t>(static_cast<int32_t>(o.End - span.Start));
        const int64_t a = std::max<int64_t>(from, 0), b = std::min<int64_t>(to, length);
        if (a < b) parts.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    }
    std::sort(parts.begin(), parts.end());
    uint32_t covered = 0, reached = 0;
    for (const auto& [a, b] : parts) {
        const uint32_t from = std::max(a, reached);
        if (b > from) covered += b - from;
        reached = std::max(reached, b);
    }
    return covered;
}

TWaitVerdict JudgeWait(TSpan wait, uint32_t periodMs, const std::vector<TSpan>& ownWork, const std::vector<TSpan>& modal) {
    // Any of it within the wait, however short (a span of no length too).
    for (const TSpan& w : ownWork)
        if (static_cast<int32_t>(wait.End - w.Start) >= 0 && static_cast<int32_t>(w.End - wait.Start) >= 0)
            return TWaitVerdict::OwnWork;
    const uint32_t outside = (wait.End - wait.Start) - CoveredMs(wait, modal);
    return outside > 2 * periodMs ? TWaitVerdict::Unexcused : TWaitVerdict::Excused;
}

}  // namespace kova::soak
