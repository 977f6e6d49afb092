#pragma once

#include <string>
#include <vector>

// A class that the game's callers already need but whose own code comes
// later: it carries the name they use and does the least they need. Every
// stand-in has one of these records, so that the missing pieces stay
// listed, and says once in the log what it leaves out.
class StandIn {
public:
    // Only static records: the list keeps a pointer to each.
    StandIn(const char16_t* name, const char16_t* missing);
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Logs what the stand-in leaves out, the first time only.
    void noteUse();

    // A member of every object of a stand-in class: the first one made
    // logs the record.
    struct Note {
        explicit Note(StandIn& record) { record.noteUse(); }
    };

    // The names of the stand-ins still in the program, sorted.
    static std::vector<std::u16string> listNames();

    const char16_t* const name;
    const char16_t* const missing;

private:
    bool bNoted = false;
    const StandIn* next;
};
