/*
 * Turns the figures a run collected into a console table and a JSON object. Raw timed events pass
 * through small helpers that reduce them to durations or per-second counts, then to percentiles or
 * a min/median/max, and last to text or JSON. toTable() and toJson() are the entry points, and
 * both choose their sections by the run's mode in the options. The add() methods merge partial
 * figures into a total before that. Events need not be in time order, because the helpers sort or
 * index them themselves.
 */
#include "tools/load/src/LoadReport.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace load_tool {

namespace {

// Times are in milliseconds, while the events they come from carry nanoseconds. A count of 0 goes
// with zeros in the other fields, so a reader has to look at the count to tell no data from a very
// fast answer.
struct Percentiles
{
    qint64 count = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Takes the list by value because it sorts it, and the caller's order stays as it was. With 10
// latencies, p50 is rank ceil(5.0) = 5, so index 4, and p99 is rank ceil(9.9) = 10, so index 9.
Percentiles percentilesOf(QList<qint64> latenciesNs)
{
    Percentiles result;
    result.count = latenciesNs.size();
    // Without this return the upper limit of the bound below would be -1 and last() would be
    // called on an empty list.
    if (latenciesNs.isEmpty()) {
        return result;
    }
    std::sort(latenciesNs.begin(), latenciesNs.end());
    // Nearest rank: the smallest value that at least the share of all values do not exceed.
    const auto rank = [&latenciesNs](double share) {
        // With fewer than 100 values p99 falls on the largest one: 50 values give ceil(49.5) - 1 =
        // 49, the last index. The p99 of a small sample is therefore its maximum and says nothing
        // more about the tail.
        const qsizetype index = qsizetype(std::ceil(share * double(latenciesNs.size()))) - 1;
        // The bound keeps the index inside the list at the edges: a share of 0 would give index -1
        // and is raised to 0.
        return double(latenciesNs.at(qBound<qsizetype>(0, index, latenciesNs.size() - 1))) / 1e6;
    };
    result.p50Ms = rank(0.50);
    result.p99Ms = rank(0.99);
    result.maxMs = double(latenciesNs.last()) / 1e6;
    return result;
}

// The keys carry the unit, so a change of unit has to change the key as well. The count goes out
// with the percentiles to show how many values they rest on.
QJsonObject toJson(const Percentiles& p)
{
    return QJsonObject { { QStringLiteral("count"), double(p.count) },
        { QStringLiteral("p50_ms"), p.p50Ms }, { QStringLiteral("p99_ms"), p.p99Ms },
        { QStringLiteral("max_ms"), p.maxMs } };
}

// The seconds wholly inside the sending, without the first and the last, which are partial.
QList<int> fullSeconds(const QList<int>& perSecond, double sendSeconds)
{
    // The list ends with the last second that had an event, so it may be shorter than the sending,
    // and the smaller of the two lengths counts. For 30.4 s and 31 entries, last is 29 and mid(1,
    // 28) keeps the seconds 1 to 28. Below 3 s nothing is left, and throughputOf() turns the empty
    // list into zeros.
    const qsizetype last = qMin<qsizetype>(perSecond.size(), qsizetype(sendSeconds)) - 1;
    return last > 1 ? perSecond.mid(1, last - 1) : QList<int>();
}

// Events per second over the seconds that were passed in; all three stay 0 when there were none.
struct Throughput
{
    int min = 0;
    int median = 0;
    int max = 0;
};

Throughput throughputOf(QList<int> perSecond)
{
    Throughput result;
    if (perSecond.isEmpty()) {
        return result;
    }
    std::sort(perSecond.begin(), perSecond.end());
    result.min = perSecond.first();
    // For an even number of seconds this takes the upper of the two middle values and not their
    // mean: 4, 6, 8, 10 give index 2, so 8. The median is then a count that really occurred.
    result.median = perSecond.at(perSecond.size() / 2);
    result.max = perSecond.last();
    return result;
}

QJsonArray toJsonArray(const QList<int>& values)
{
    QJsonArray array;
    for (int value : values) {
        array.append(value);
    }
    return array;
}

// Drops the time stamps and keeps the lengths, which is the form percentilesOf() takes.
QList<qint64> durationsOf(const QList<TimedEvent>& events)
{
    QList<qint64> durations;
    durations.reserve(events.size());
    for (const TimedEvent& event : events) {
        durations.append(event.tookNs);
    }
    return durations;
}

// The index in the result is the whole second since startNs: with a start at 5.0 s, an event at
// 7.4 s is counted in second 2. startNs has to come from the same clock as the events.
QList<int> perSecondOf(const QList<TimedEvent>& events, qint64 startNs)
{
    QList<int> perSecond;
    for (const TimedEvent& event : events) {
        // An event stamped before the start would otherwise give a negative index; it is counted
        // in second 0 instead.
        const qsizetype second = qMax<qint64>(0, (event.atNs - startNs) / 1000000000);
        // Growing with zeros keeps quiet seconds between events as 0, so they count in the minimum
        // and the median. Quiet seconds after the last event get no entry at all.
        if (perSecond.size() <= second) {
            perSecond.resize(second + 1, 0);
        }
        ++perSecond[second];
    }
    return perSecond;
}

// A phase that was not measured has 0 seconds; its rate is 0 instead of a division by zero.
double rateOf(qsizetype count, double seconds) { return seconds > 0 ? double(count) / seconds : 0; }

// leftJustified() pads but does not cut: a name of 34 characters or more runs straight into its
// value, so a new name should stay at 33 or below.
QString line(const QString& name, const QString& value)
{
    return name.leftJustified(34, QLatin1Char(' ')) + value + QLatin1Char('\n');
}

// Divides by 1024, so 1536 becomes 1.5 MB.
QString mb(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

// The number in brackets is the count of values, which tells a row of zeros without data from real
// times.
QString ms(const Percentiles& p)
{
    return QStringLiteral("p50 %1 ms   p99 %2 ms   max %3 ms   (%4)")
        .arg(p.p50Ms, 0, 'f', 2)
        .arg(p.p99Ms, 0, 'f', 2)
        .arg(p.maxMs, 0, 'f', 2)
        .arg(p.count);
}

} // namespace

// Merges one worker's figures into the total. The error kept is that of the first merged part that
// has one, so it depends on the order in which the workers report and need not be the earliest in
// time. The logins are appended part by part, which leaves the joined list unsorted by time.
void LoadReport::ReloginFigures::add(const ReloginFigures& other)
{
    completed += other.completed;
    failed += other.failed;
    if (firstErrorText.isEmpty()) {
        firstErrorText = other.firstErrorText;
    }
    logins += other.logins;
}

// A text that is already kept is not replaced, so firstOtherAnswer stays one sample out of the
// answers that otherAnswers counts.
void LoadReport::FloodFigures::add(const FloodFigures& other)
{
    handshakeFailures += other.handshakeFailures;
    connectionsLost += other.connectionsLost;
    otherAnswers += other.otherAnswers;
    if (firstOtherAnswer.isEmpty()) {
        firstOtherAnswer = other.firstOtherAnswer;
    }
    answers += other.answers;
}

// sendSeconds is the length of the relogin phase here. per_second averages over that whole phase,
// while the min, median and max leave out the partial seconds at both ends; after a slow start the
// average can therefore lie below the minimum.
QJsonObject LoadReport::reloginJson() const
{
    const Throughput throughput
        = throughputOf(fullSeconds(perSecondOf(relogin.logins, reloginStartNs), sendSeconds));
    // completed_per_second is the full series with the partial seconds still in it. The qualifier
    // on load_tool::toJson() is needed because the member function of the same name hides the free
    // one inside this class.
    return QJsonObject { { QStringLiteral("completed"), relogin.completed },
        { QStringLiteral("failed"), relogin.failed },
        { QStringLiteral("first_error"), relogin.firstErrorText },
        { QStringLiteral("seconds"), sendSeconds },
        { QStringLiteral("per_second"), rateOf(relogin.completed, sendSeconds) },
        { QStringLiteral("per_second_min"), throughput.min },
        { QStringLiteral("per_second_median"), throughput.median },
        { QStringLiteral("per_second_max"), throughput.max },
        { QStringLiteral("completed_per_second"),
            toJsonArray(perSecondOf(relogin.logins, reloginStartNs)) },
        { QStringLiteral("connect_to_login_answer"),
            load_tool::toJson(percentilesOf(durationsOf(relogin.logins))) },
        { QStringLiteral("server_cpu_cores"), serverCpuCoresWhileSending },
        { QStringLiteral("load_tool_cpu_cores"), loadToolCpuCoresWhileSending } };
}

// LoadRun limits the answers to the measured phase before it merges them, so dividing by
// sendSeconds gives the rate under load. The other answers, lost connections and handshake
// failures are counted over the flood's whole life and do not compare with that rate directly.
QJsonObject LoadReport::floodJson() const
{
    return QJsonObject { { QStringLiteral("connections"), options.floodConnections },
        { QStringLiteral("user"), options.floodUserName },
        { QStringLiteral("answers"), double(flood.answers.size()) },
        { QStringLiteral("answers_per_second"), rateOf(flood.answers.size(), sendSeconds) },
        { QStringLiteral("answers_in_second"),
            toJsonArray(perSecondOf(flood.answers, reloginStartNs)) },
        { QStringLiteral("answer_gap"),
            load_tool::toJson(percentilesOf(durationsOf(flood.answers))) },
        { QStringLiteral("other_answers"), flood.otherAnswers },
        { QStringLiteral("first_other_answer"), flood.firstOtherAnswer },
        { QStringLiteral("connections_lost"), flood.connectionsLost },
        { QStringLiteral("handshake_failures"), flood.handshakeFailures } };
}

// The percentiles know only the pings that were answered. Pings that got no answer show up solely
// as the gap between sent and answered, so the times have to be read together with both counts.
QJsonObject LoadReport::pingJson() const
{
    return QJsonObject { { QStringLiteral("interval_ms"), pings.intervalMs },
        { QStringLiteral("sent"), pings.sent },
        { QStringLiteral("answered"), double(pings.answered.size()) },
        { QStringLiteral("round_trip"),
            load_tool::toJson(percentilesOf(durationsOf(pings.answered))) } };
}

// Zero flood connections means a run of relogins alone, and the text then ends after the duration.
QString LoadReport::reloginModeText() const
{
    const QString text = QStringLiteral("%1 users relogging in for %2 s")
                             .arg(options.users)
                             .arg(options.durationSeconds);
    if (options.floodConnections == 0) {
        return text;
    }
    return text
        + QStringLiteral(", %1 connections flooding %2")
              .arg(options.floodConnections)
              .arg(options.floodUserName);
}

// Uses the same reductions as reloginJson(), so that table and JSON agree; a change to one belongs
// in the other. The flood rows depend on the option and not on the answers: a flood without an
// answer still prints its rows, with zeros.
QString LoadReport::reloginTable() const
{
    QString table;
    table += line(QStringLiteral("handshakes+logins"),
        QStringLiteral("%1 completed, %2 failed in %3 s: %4 per second")
            .arg(relogin.completed)
            .arg(relogin.failed)
            .arg(sendSeconds, 0, 'f', 1)
            .arg(rateOf(relogin.completed, sendSeconds), 0, 'f', 1));
    const Throughput throughput
        = throughputOf(fullSeconds(perSecondOf(relogin.logins, reloginStartNs), sendSeconds));
    table += line(QStringLiteral("relogins per second min/med/max"),
        QStringLiteral("%1 / %2 / %3")
            .arg(throughput.min)
            .arg(throughput.median)
            .arg(throughput.max));
    table += line(
        QStringLiteral("connect to login answer"), ms(percentilesOf(durationsOf(relogin.logins))));
    if (!relogin.firstErrorText.isEmpty()) {
        table += line(QStringLiteral("first relogin error"), relogin.firstErrorText);
    }
    if (options.floodConnections > 0) {
        table += line(QStringLiteral("flood answers"),
            QStringLiteral("%1 in %2 s: %3 per second")
                .arg(flood.answers.size())
                .arg(sendSeconds, 0, 'f', 1)
                .arg(rateOf(flood.answers.size(), sendSeconds), 0, 'f', 1));
        table += line(QStringLiteral("flood gap between answers"),
            ms(percentilesOf(durationsOf(flood.answers))));
        table += line(QStringLiteral("flood lost / handshake failures"),
            QStringLiteral("%1 / %2").arg(flood.connectionsLost).arg(flood.handshakeFailures));
        // A refused password is the expected answer, so this row appears only when something else
        // came back.
        if (flood.otherAnswers > 0) {
            table += line(QStringLiteral("flood answers not a refusal"),
                QStringLiteral("%1 (first: %2)")
                    .arg(flood.otherAnswers)
                    .arg(flood.firstOtherAnswer));
        }
    }
    table += pingAndServerTable(QStringLiteral("the relogins"));
    return table;
}

// Both callers pass a phase that completes the two CPU labels. The longer label, "load tool CPU
// during ", has 21 characters, so a phase of up to 12 still leaves a space before the value in the
// 34 columns; "the relogins" and "the scenario" have exactly 12.
QString LoadReport::pingAndServerTable(const QString& phase) const
{
    QString table;
    table += line(QStringLiteral("TCP ping every %1 ms").arg(pings.intervalMs),
        ms(percentilesOf(durationsOf(pings.answered))));
    table += line(QStringLiteral("TCP pings sent / answered"),
        QStringLiteral("%1 / %2").arg(pings.sent).arg(pings.answered.size()));
    // Without a process id the memory and CPU figures stay 0 and would read as measurements, so
    // one row says why they are absent.
    if (serverPid > 0) {
        table += line(QStringLiteral("server RSS peak / end"),
            mb(peakRssKb) + QStringLiteral(" / ") + mb(endRssKb));
        // The share is of a single core, so a server busy on several goes past 100: 1.5 cores
        // print as 150 %.
        table += line(QStringLiteral("server CPU during ") + phase,
            QString::number(serverCpuCoresWhileSending * 100, 'f', 0)
                + QStringLiteral(" % of a core"));
    } else {
        table += line(QStringLiteral("server process"),
            QStringLiteral("not found: no memory or CPU figures"));
    }
    table += line(QStringLiteral("load tool CPU during ") + phase,
        QString::number(loadToolCpuCoresWhileSending * 100, 'f', 0)
            + QStringLiteral(" % of a core"));
    return table;
}

QString LoadReport::stallTable() const
{
    QString table;
    table += line(QStringLiteral("scenario"),
        QStringLiteral("%1: %2 in %3 s")
            .arg(options.stallScenario, stallOutcome)
            .arg(stallScenarioSeconds, 0, 'f', 2));
    // Only the scenario of logins fills this list, and only with logins that succeeded. If all of
    // them fail, both rows are left out and the outcome above gives the counts.
    if (!stallLogins.isEmpty()) {
        table += line(QStringLiteral("logins per second / sources"),
            QStringLiteral("%1 / %2")
                .arg(rateOf(stallLogins.size(), stallScenarioSeconds), 0, 'f', 1)
                .arg(options.loginSources > 0 ? QString::number(options.loginSources)
                                              : QStringLiteral("one address")));
        table += line(
            QStringLiteral("connect to login answer"), ms(percentilesOf(durationsOf(stallLogins))));
    }
    table += pingAndServerTable(QStringLiteral("the scenario"));
    return table;
}

// Serves both the idle and the text message mode, which share the login and memory rows. The rows
// on rooms and messages are left out for idle sessions, where they would hold nothing but zeros.
QString LoadReport::sessionTable() const
{
    QString table;
    table += line(QStringLiteral("logged in / failed"),
        QStringLiteral("%1 / %2 in %3 s")
            .arg(loggedIn)
            .arg(loginFailures)
            .arg(loginSeconds, 0, 'f', 1));
    if (!firstLoginError.isEmpty()) {
        table += line(QStringLiteral("first login error"), firstLoginError);
    }
    table
        += line(QStringLiteral("still logged in at the end"), QString::number(stillLoggedInAtEnd));
    // The logged-in figure is read at a different moment in each mode: right after the logins when
    // messages follow, at the end of the hold for idle sessions.
    if (serverPid > 0) {
        table += line(QStringLiteral("server RSS empty / logged in"),
            mb(emptyServerRssKb) + QStringLiteral(" / ") + mb(loggedInRssKb));
        table += line(QStringLiteral("server RSS per session"),
            QString::number(rssPerSessionKb(), 'f', 1) + QStringLiteral(" KB"));
        table += line(QStringLiteral("server RSS peak / end"),
            mb(peakRssKb) + QStringLiteral(" / ") + mb(endRssKb));
    } else {
        table += line(QStringLiteral("server process"),
            QStringLiteral("not found: no memory or CPU figures"));
    }
    if (!options.isIdleMode) {
        table += line(QStringLiteral("rooms created / senders"),
            QStringLiteral("%1 / %2").arg(roomsCreated).arg(senders));
        table += line(QStringLiteral("sent / acknowledged / errors"),
            QStringLiteral("%1 / %2 / %3")
                .arg(messages.sent)
                .arg(messages.acknowledged)
                .arg(messages.acknowledgeErrors));
        if (!messages.firstErrorText.isEmpty()) {
            table += line(QStringLiteral("first error"), messages.firstErrorText);
        }
        // The number in brackets is what was still pending when the run stopped waiting, either
        // lost or slower than the drain time allows.
        table += line(QStringLiteral("delivered to every member"),
            QStringLiteral("%1 (not complete: %2)").arg(messages.delivered).arg(messages.pending));
        table += line(QStringLiteral("delivery to the last member"),
            ms(percentilesOf(messages.deliveryLatenciesNs)));
        table += line(
            QStringLiteral("acknowledgement"), ms(percentilesOf(messages.acknowledgeLatenciesNs)));
        // fullSeconds() also cuts off what falls after the sending, such as deliveries during the
        // drain, which would pull the minimum down.
        const Throughput throughput
            = throughputOf(fullSeconds(messages.deliveredPerSecond, sendSeconds));
        table += line(QStringLiteral("delivered per second min/med/max"),
            QStringLiteral("%1 / %2 / %3")
                .arg(throughput.min)
                .arg(throughput.median)
                .arg(throughput.max));
        if (serverPid > 0) {
            table += line(QStringLiteral("server CPU while sending"),
                QString::number(serverCpuCoresWhileSending * 100, 'f', 0)
                    + QStringLiteral(" % of a core"));
        }
        table += line(QStringLiteral("load tool CPU while sending"),
            QString::number(loadToolCpuCoresWhileSending * 100, 'f', 0)
                + QStringLiteral(" % of a core"));
    }
    return table;
}

// Divides the growth of the server's memory by the sessions that caused it: 50000 KB empty and
// 90000 KB with 100 logged in give 400 KB each. A missing reading or no login gives 0, so 0 means
// unknown. The result is negative if the process shrank in between.
double LoadReport::rssPerSessionKb() const
{
    if (loggedIn <= 0 || emptyServerRssKb <= 0 || loggedInRssKb <= 0) {
        return 0;
    }
    return double(loggedInRssKb - emptyServerRssKb) / double(loggedIn);
}

// Config, setup and server are written in all modes, followed by the sections of the mode that
// ran. Sections of other modes are absent and not zero, so a reader of the JSON has to test for
// them.
QJsonObject LoadReport::toJson() const
{
    QJsonObject config { { QStringLiteral("host"), options.host },
        { QStringLiteral("port"), options.port }, { QStringLiteral("users"), options.users },
        { QStringLiteral("room_size"), options.roomSize },
        { QStringLiteral("sender_share"), options.senderShare },
        { QStringLiteral("rate_per_second"), options.ratePerSecond },
        { QStringLiteral("duration_seconds"), options.durationSeconds },
        { QStringLiteral("idle"), options.isIdleMode },
        { QStringLiteral("threads"), options.threads },
        { QStringLiteral("prefix"), options.userPrefix },
        { QStringLiteral("ideal_thread_count"), idealThreadCount } };
    // The created and reused counts are filled only when users are created one by one; after an
    // import both are 0 here.
    QJsonObject setup { { QStringLiteral("users_created"), usersCreated },
        { QStringLiteral("users_reused"), usersReused },
        { QStringLiteral("rooms_created"), roomsCreated },
        { QStringLiteral("memberships_added"), membershipsAdded },
        { QStringLiteral("logged_in"), loggedIn },
        { QStringLiteral("login_failures"), loginFailures },
        { QStringLiteral("first_login_error"), firstLoginError },
        { QStringLiteral("still_logged_in_at_end"), stillLoggedInAtEnd },
        { QStringLiteral("senders"), senders }, { QStringLiteral("setup_seconds"), setupSeconds },
        { QStringLiteral("login_seconds"), loginSeconds } };
    // A sample is a bare array of three numbers. Their order is the one spelled out in the key
    // samples_seconds_rsskb_cpuseconds, so order and key have to change together.
    QJsonArray samples;
    for (const ServerSample& sample : serverSamples) {
        samples.append(QJsonArray { sample.atSeconds, double(sample.rssKb), sample.cpuSeconds });
    }
    QJsonObject server { { QStringLiteral("pid"), double(serverPid) },
        { QStringLiteral("empty_rss_kb"), double(emptyServerRssKb) },
        { QStringLiteral("logged_in_rss_kb"), double(loggedInRssKb) },
        { QStringLiteral("rss_per_session_kb"), rssPerSessionKb() },
        { QStringLiteral("peak_rss_kb"), double(peakRssKb) },
        { QStringLiteral("end_rss_kb"), double(endRssKb) },
        { QStringLiteral("cpu_cores_while_sending"), serverCpuCoresWhileSending },
        { QStringLiteral("samples_seconds_rsskb_cpuseconds"), samples } };
    const QList<int> delivered = fullSeconds(messages.deliveredPerSecond, sendSeconds);
    const Throughput throughput = throughputOf(delivered);
    // Built in all modes, but inserted further down only for a run that sends messages.
    QJsonObject text { { QStringLiteral("sent"), double(messages.sent) },
        { QStringLiteral("acknowledged"), double(messages.acknowledged) },
        { QStringLiteral("acknowledge_errors"), double(messages.acknowledgeErrors) },
        { QStringLiteral("first_error"), messages.firstErrorText },
        { QStringLiteral("delivered_to_every_member"), double(messages.delivered) },
        { QStringLiteral("not_complete"), double(messages.pending) },
        { QStringLiteral("receptions"), double(messages.receptions) },
        { QStringLiteral("unexpected_receptions"), double(messages.unexpectedReceptions) },
        { QStringLiteral("send_seconds"), sendSeconds },
        { QStringLiteral("delivery_latency"),
            load_tool::toJson(percentilesOf(messages.deliveryLatenciesNs)) },
        { QStringLiteral("acknowledge_latency"),
            load_tool::toJson(percentilesOf(messages.acknowledgeLatenciesNs)) },
        { QStringLiteral("delivered_per_second_min"), throughput.min },
        { QStringLiteral("delivered_per_second_median"), throughput.median },
        { QStringLiteral("delivered_per_second_max"), throughput.max },
        { QStringLiteral("sent_per_second"), toJsonArray(messages.sentPerSecond) },
        { QStringLiteral("delivered_per_second"), toJsonArray(messages.deliveredPerSecond) },
        { QStringLiteral("load_tool_cpu_cores_while_sending"), loadToolCpuCoresWhileSending } };
    QJsonObject result { { QStringLiteral("config"), config }, { QStringLiteral("setup"), setup },
        { QStringLiteral("server"), server } };
    if (options.isReloginMode) {
        // The result already holds a copy of config made before these keys were added, so config
        // has to be inserted again; insert() replaces the value under the same key.
        config.insert(QStringLiteral("relogin"), true);
        config.insert(QStringLiteral("flood_connections"), options.floodConnections);
        config.insert(QStringLiteral("flood_user"), options.floodUserName);
        result.insert(QStringLiteral("config"), config);
        result.insert(QStringLiteral("relogin"), reloginJson());
        if (options.floodConnections > 0) {
            result.insert(QStringLiteral("flood"), floodJson());
        }
        result.insert(QStringLiteral("tcp_ping"), pingJson());
    } else if (!options.stallScenario.isEmpty()) {
        config.insert(QStringLiteral("stall"), options.stallScenario);
        result.insert(QStringLiteral("config"), config);
        result.insert(QStringLiteral("stall"),
            QJsonObject { { QStringLiteral("seconds"), stallScenarioSeconds },
                { QStringLiteral("outcome"), stallOutcome },
                { QStringLiteral("login_sources"), options.loginSources },
                { QStringLiteral("logins"), double(stallLogins.size()) },
                { QStringLiteral("logins_per_second"),
                    rateOf(stallLogins.size(), stallScenarioSeconds) },
                { QStringLiteral("connect_to_login_answer"),
                    load_tool::toJson(percentilesOf(durationsOf(stallLogins))) },
                { QStringLiteral("server_cpu_cores"), serverCpuCoresWhileSending } });
        result.insert(QStringLiteral("tcp_ping"), pingJson());
    } else if (!options.isIdleMode) {
        result.insert(QStringLiteral("text_messages"), text);
    }
    // The key is present only when a failure was recorded, so its presence alone marks such a run.
    if (!failure.isEmpty()) {
        result.insert(QStringLiteral("failure"), failure);
    }
    return result;
}

// The rows up to the users are common to all modes; after them one of three tables follows, with
// sessionTable() taking both idle and message runs. A failure comes last, so that it stands at the
// end of the output.
QString LoadReport::toTable() const
{
    QString table;
    table += line(QStringLiteral("mode"),
        options.isIdleMode          ? QStringLiteral("idle sessions")
            : options.isReloginMode ? reloginModeText()
            : !options.stallScenario.isEmpty()
            ? QStringLiteral("stall probe")
            : QStringLiteral("%1 users, rooms of %2, %3 msg/s for %4 s")
                  .arg(options.users)
                  .arg(options.roomSize)
                  .arg(options.ratePerSecond)
                  .arg(options.durationSeconds));
    table += line(QStringLiteral("client threads / cores here"),
        QStringLiteral("%1 / %2").arg(options.threads).arg(idealThreadCount));
    // Only creation one by one tells new names from existing ones; after an import the row says so
    // instead of showing two zeros.
    table += line(QStringLiteral("users created / reused"),
        options.createUsersOneByOne ? QStringLiteral("%1 / %2").arg(usersCreated).arg(usersReused)
                                    : QStringLiteral("by import, which keeps existing names"));
    table += options.isReloginMode         ? reloginTable()
        : !options.stallScenario.isEmpty() ? stallTable()
                                           : sessionTable();
    if (!failure.isEmpty()) {
        table += line(QStringLiteral("FAILED"), failure);
    }
    return table;
}

} // namespace load_tool
