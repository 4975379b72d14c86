#include "logic/soakstats.h"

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

}  // namespace kova::soak
