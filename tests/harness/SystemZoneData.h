#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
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

// The bytes of a zone file of the system's data, such as "Europe/Paris".
inline std::string FileBytes(const std::string& zone) {
    std::ostringstream bytes;
    bytes << std::ifstream("/usr/share/zoneinfo/" + zone, std::ios::binary).rdbuf();
    return bytes.str();
}

// A system zone file of version 2 or later (64-bit times after the 32-bit ones), edited where its headers say.
class EditedZoneFile {
public:
    explicit EditedZoneFile(const std::string& zone) : bytes_(FileBytes(zone)) {
        if (bytes_.size() < kHeaderSize || bytes_[4] < '2') throw std::runtime_error(zone + " has no 64-bit data");
        // Transitions and their type indexes, types, abbreviations, leap seconds, two indicators each type.
        second_ = kHeaderSize + count(0, kTransitions) * 5 + count(0, kTypes) * 6 + count(0, kCharacters) +
                  count(0, kLeapSeconds) * 8 + count(0, kStandardIndicators) + count(0, kUTIndicators);
    }

    // The count of transitions the first header gives for the 32-bit data.
    EditedZoneFile& FirstTransitionCount(uint32_t transitions) {
        put(kTransitions, 4, transitions);
        return *this;
    }
    // A 64-bit transition time, counted from the last (0) back.
    EditedZoneFile& TransitionFromLast(std::size_t back, int64_t time) {
        const std::size_t transitions = count(second_, kTransitions);
        if (back >= transitions) throw std::runtime_error("no such transition");
        put(second_ + kHeaderSize + (transitions - 1 - back) * 8, 8, static_cast<uint64_t>(time));
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    // The header's counts, by their place in it.
    static constexpr std::size_t kHeaderSize = 44, kUTIndicators = 20, kStandardIndicators = 24, kLeapSeconds = 28,
                                 kTransitions = 32, kTypes = 36, kCharacters = 40;

    std::size_t count(std::size_t header, std::size_t field) const {
        std::size_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes_.at(header + field + i));
        return value;
    }
    void put(std::size_t at, std::size_t size, uint64_t value) {
        for (std::size_t i = size; i-- > 0; value >>= 8) bytes_.at(at + i) = static_cast<char>(value & 0xff);
    }

    std::string bytes_;
    std::size_t second_ = 0;
};

// Zone names that lead from the zone folder to the file at the absolute path: up through "..", from inside a
// folder of zones, and with "./" and "//" among the steps; and the path itself.
inline std::vector<std::string> NamesLeadingTo(const std::string& path) {
    std::string up;
    for (int i = 0; i < 12; ++i) up += "../";
    const std::string rest = path.substr(path.find_first_not_of('/'));
    return {up + rest,
            "Europe/" + up + rest,
            "./" + up + rest,
            "Europe//" + up + rest,
            up + "./" + rest,
            "..//..//..//..//..//..//" + rest,
            "Europe/.//" + up + rest,
            "/" + rest};
}

}  // namespace system_zones
