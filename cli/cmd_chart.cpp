/*
 * Draws a register's balance over time into an image. The command line is settled first, then the
 * entries are read through a Session, put in calendar order and summed into one ChartPoint per
 * day. The range options cut the points but not the sum, so the line starts at the true balance.
 * DrawBalanceChart gets the finished points, with a QGuiApplication alive around the call.
 */
#include "cli/chart.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "register/register.h"
#include "register/view_access.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace qvl {

int RunChart(const Words& words)
{
    Options options({}, {"-o", "--from", "--to"});
    if (!options.Parse(words))
        return UsageError("chart", options.error());
    if (options.Has("--help"))
        return PrintHelp("chart") ? kExitOk : kExitFailed;
    if (options.positional().size() != 1)
        return UsageError("chart", "give one register FILE");
    const auto target = options.Value("-o");
    if (!target)
        return UsageError("chart", "name the image with -o OUT.svg or -o OUT.png");
    std::optional<Date> from, to;
    int status = kExitOk;
    // DateOption has already reported a bad date and put the exit status into status, so it is
    // returned as it stands.
    if (!DateOption(options, "chart", "--from", from, status) || !DateOption(options, "chart", "--to", to, status))
        return status;
    const std::string& file = options.positional()[0];
    // Tested before anything is drawn, since an image written over the register would destroy it.
    if (SameFile(*target, file)) {
        Error(*target + ": is the register itself; draw the chart into another file");
        return kExitFailed;
    }

    Session session;
    if (!session.Open(file, RegisterAccess::Read))
        return kExitFailed;
    session.Refresh(false);

    // The balance by the calendar: entries in date order (within a day, in
    // the register's order), each day's last balance a point.
    struct Dated {
        long day;
        // The position in the register breaks ties within a day; std::sort alone may reorder equal
        // days.
        std::size_t order;
        LONGLONG cents;
    };
    std::vector<Dated> dated;
    std::size_t order = 0, undated = 0;
    // The position also advances past undated entries; the gaps do no harm, since positions are
    // only compared with each other.
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p), ++order) {
        auto date = EntryDate(p->mo, p->dy, p->yr);
        if (!date) {
            ++undated;
            continue;
        }
        const LONGLONG a = AmountCents(p->Amt, p->AmtC);
        dated.push_back({DayNumber(*date), order, p->Depst ? a : -a});
    }
    if (undated)
        Error(file + ": " + std::to_string(undated) + (undated == 1 ? " entry has" : " entries have") +
            " no calendar date and " + (undated == 1 ? "is" : "are") + " left out of the chart");
    std::sort(dated.begin(), dated.end(),
        [](const Dated& a, const Dated& b) { return a.day != b.day ? a.day < b.day : a.order < b.order; });
    // A missing bound becomes the extreme of long, so the loop below compares without asking
    // whether a bound was given.
    const long first_day = from ? DayNumber(*from) : std::numeric_limits<long>::min();
    const long last_day = to ? DayNumber(*to) : std::numeric_limits<long>::max();
    std::vector<ChartPoint> points;
    LONGLONG total = 0;
    for (const Dated& d : dated) {
        // Entries before the range are summed too, though they make no point; otherwise the line
        // would start from zero instead of the balance carried in.
        total = AddCents(total, d.cents);
        if (d.day < first_day) {
            continue;
        }
        if (d.day > last_day)
            break;
        // With 100.00 carried in, a range from March 1 and a first payment of 30.00 on March 5,
        // total is already 7000 cents; taking back -3000 gives 10000 for March 1, and March 5
        // follows with 7000.
        if (points.empty() && from && d.day > first_day)
            points.push_back({first_day, AddCents(total, -d.cents)}); // the balance the range starts with
        if (!points.empty() && points.back().day == d.day)
            points.back().cents = total;
        else
            points.push_back({d.day, total});
    }
    // Also reached when --from lies after --to: the first entry not skipped is then past the end
    // and stops the loop.
    if (points.empty()) {
        Error(file + ": no entries to chart" + (from || to ? " in that range" : ""));
        return kExitFailed;
    }
    // Carries the last balance flat to the end of the range.
    if (to && points.back().day < last_day)
        points.push_back({last_day, points.back().cents});

    // Qt draws text only with a GUI application; the offscreen platform needs
    // no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps using argc and argv after its constructor returns, so they are static.
    static int argc = 1;
    static char name[] = "qvl";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::string title = "Balance of " + ShownName(file);
    if (from && to)
        title += ", " + IsoText(*from) + " to " + IsoText(*to);
    else if (from)
        title += ", from " + IsoText(*from);
    else if (to)
        title += ", to " + IsoText(*to);
    return DrawBalanceChart(points, title, *target) ? kExitOk : kExitFailed;
}

} // namespace qvl
