#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// What the C library makes of the system's zone files: an answer about time zones from outside the project's
// code. It is worked out in a child process, so that this process's own TZ and local zone stay as they are.
namespace system_zones {

struct LocalTime {
    long offset = 0;
    bool isDST = false;
    std::string abbreviation;

    bool operator==(const LocalTime&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LocalTime& local) {
    return out << local.offset << (local.isDST ? " DST " : " ") << local.abbreviation;
}

// The zone and the instants (seconds since 1970 GMT) to ask the C library about.
struct Question {
    std::string zone;
    std::vector<int64_t> instants;
};

namespace detail {

inline LocalTime localtimeIn(int64_t instant) {
    const time_t seconds = static_cast<time_t>(instant);
    struct tm local {};
    localtime_r(&seconds, &local);
    return {local.tm_gmtoff, local.tm_isdst > 0, local.tm_zone ? local.tm_zone : ""};
}

// Runs the work in a child process and answers the text it wrote.
inline std::string inChild(const std::function<void(std::ostream&)>& work) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("no pipe for the C library's answers");
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::ostringstream answers;
        work(answers);
        const std::string text = answers.str();
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t count = write(ends[1], text.data() + written, text.size() - written);
            if (count <= 0) _exit(1);
            written += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return text;
}

inline void useZone(const std::string& zone) {
    setenv("TZ", zone.c_str(), 1);
    tzset();
}

}  // namespace detail

// For each question, what localtime_r answers at each of its instants, in order.
inline std::vector<std::vector<LocalTime>> LocalTimes(const std::vector<Question>& questions) {
    // A record a line: offset, daylight saving (0 or 1) and abbreviation.
    std::istringstream answers(detail::inChild([&](std::ostream& out) {
        for (const Question& question : questions) {
            detail::useZone(question.zone);
            for (int64_t instant : question.instants) {
                const LocalTime local = detail::localtimeIn(instant);
                out << local.offset << ' ' << local.isDST << ' ' << local.abbreviation << '\n';
            }
        }
    }));
    std::vector<std::vector<LocalTime>> all(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        all[i].resize(questions[i].instants.size());
        for (LocalTime& local : all[i])
            if (!(answers >> local.offset >> local.isDST >> local.abbreviation))
                throw std::runtime_error("the C library's answers stopped short");
    }
    return all;
}

// For each question and each of its instants, the first later instant at which localtime_r's answer in the
// zone changes, searched up to `within` seconds on in steps of six hours (no zone changes twice as quickly); nil
// when it finds none there.
inline std::vector<std::vector<std::optional<int64_t>>> NextChanges(const std::vector<Question>& questions,
                                                                    int64_t within) {
    std::istringstream answers(detail::inChild([&](std::ostream& out) {
        for (const Question& question : questions) {
            detail::useZone(question.zone);
            for (int64_t from : question.instants) {
                const LocalTime before = detail::localtimeIn(from);
                int64_t low = from, high = from;
                while (high - from < within && detail::localtimeIn(high) == before) low = high, high += 6 * 3600;
                if (detail::localtimeIn(high) == before) {
                    out << "none\n";
                    continue;
                }
                // The answer is `before` at low and changed at high: halve to the second.
                while (high - low > 1) {
                    const int64_t middle = low + (high - low) / 2;
                    (detail::localtimeIn(middle) == before ? low : high) = middle;
                }
                out << high << '\n';
            }
        }
    }));
    std::vector<std::vector<std::optional<int64_t>>> all(questions.size());
    std::string word;
    for (std::size_t i = 0; i < questions.size(); ++i)
        for (std::size_t j = 0; j < questions[i].instants.size(); ++j) {
            if (!(answers >> word)) throw std::runtime_error("the C library's answers stopped short");
            all[i].push_back(word == "none" ? std::nullopt : std::optional<int64_t>(std::stoll(word)));
        }
    return all;
}

}  // namespace system_zones
