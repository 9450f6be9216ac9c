#include "mission/script/ScriptStrings.h"

#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "mission/script/ScriptBudget.h"
#include "mission/script/ScriptSteps.h"

// Lua errors leave these functions by a long jump (a failed argument check,
// "not enough memory" while the choices grow, an error of a gsub
// replacement function): nothing here needs destroying, and the choices
// live in a userdata that Lua collects.

// The matcher's inner steps, kept in its loop so that the subject and
// pattern positions stay in registers.
#define INLINE [[gnu::always_inline]] inline

namespace {

constexpr int MAX_CAPTURES = 32;
// The length of a capture still open, and of a position capture "()".
constexpr std::ptrdiff_t CAPTURE_OPEN = -1;
constexpr std::ptrdiff_t CAPTURE_POSITION = -2;
constexpr char ESCAPE = '%';
// A pattern with none of these before its first zero byte is plain text to
// string.find.
constexpr const char* SPECIALS = "^$*+?.([%-";
// Choices the matcher keeps on the C stack before it moves them into a
// userdata of twice the size, and so on.
constexpr std::size_t CHOICES_IN_PLACE = 64;

int uchar(char c) { return static_cast<unsigned char>(c); }

// A point to go back to when what follows it fails to match.
struct Choice {
    enum Kind : unsigned char {
        RETRY,      // "?": go on at s, p without the item
        GIVE_BACK,  // "*", "+": the item ran from low to s; go on at s - 1, p,
                    // down to low
        TAKE_MORE,  // "-": if the item (at item, ending at p - 1) matches at
                    // s, go on at s + 1, p
        OPENED,     // the last capture was opened: close it again
        CLOSED,     // the capture was closed: open it again
    };
    const char* s;
    const char* p;
    const char* other;  // GIVE_BACK: low; TAKE_MORE: item
    Kind kind;
    unsigned char capture;  // CLOSED
};

struct Capture {
    const char* init;
    std::ptrdiff_t len;
};

using scriptsteps::count;
using scriptsteps::startCount;
using scriptsteps::stepsFor;
using scriptsteps::StepCount;
using scriptsteps::BYTES_PER_STEP;
using scriptsteps::STEPS_BETWEEN_LOOKS;

struct MatchState {
    lua_State* L;
    StepCount steps;
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;  // the pattern's first zero byte
    int level;           // captures opened
    Capture capture[MAX_CAPTURES];
    Choice* choices;  // inPlace, or the userdata at stack index slot
    std::size_t depth;
    std::size_t room;
    int slot;
    const char* error;  // the match ends with this error
    Choice inPlace[CHOICES_IN_PLACE];
};
static_assert(std::is_trivially_destructible_v<MatchState>, "Lua errors jump over the matcher's frames");

// Readies the state for the subject s and the pattern p; pushes the slot
// for the choices' userdata.
void prepare(MatchState& ms, lua_State* L, const char* s, std::size_t length, const char* p) {
    ms.L = L;
    ms.srcInit = s;
    ms.srcEnd = s + length;
    ms.patEnd = p + std::strlen(p);
    ms.level = 0;
    ms.choices = ms.inPlace;
    ms.depth = 0;
    ms.room = CHOICES_IN_PLACE;
    lua_pushnil(L);
    ms.slot = lua_gettop(L);
    ms.steps = startCount(L);
    ms.error = nullptr;
}

int raise(MatchState& ms) { return luaL_error(ms.L, "%s", ms.error); }

// What fail answers: false to a step, null to classEnd.
struct Failed {
    operator bool() const { return false; }
    operator const char*() const { return nullptr; }
};

// Ends the match with the error.
Failed fail(MatchState& ms, const char* error) {
    ms.error = error;
    return {};
}

// Counts steps; false when the call's time is spent (ms.error says so).
INLINE bool spend(MatchState& ms, long steps) {
    if (count(ms.steps, steps)) return true;
    ms.error = SCRIPT_RAN_TOO_LONG;
    return false;
}

void push(MatchState& ms, Choice::Kind kind, const char* s, const char* p, const char* other = nullptr,
          int capture = 0) {
    if (ms.depth == ms.room) {
        const std::size_t room = ms.room * 2;
        Choice* bigger = static_cast<Choice*>(lua_newuserdata(ms.L, room * sizeof(Choice)));
        std::memcpy(bigger, ms.choices, ms.depth * sizeof(Choice));
        lua_replace(ms.L, ms.slot);
        ms.choices = bigger;
        ms.room = room;
    }
    ms.choices[ms.depth++] = Choice{s, p, other, kind, static_cast<unsigned char>(capture)};
}

enum ClassBit : unsigned short {
    ALPHA = 1 << 0,
    CONTROL = 1 << 1,
    DIGIT = 1 << 2,
    LOWER = 1 << 3,
    PUNCTUATION = 1 << 4,
    SPACE = 1 << 5,
    UPPER = 1 << 6,
    ALPHANUMERIC = 1 << 7,
    HEX_DIGIT = 1 << 8,
};

// The classes of each byte as <cctype> answers in the game's locale, the
// "C" locale (the game never sets another), asked once: the functions are
// calls in C++, where Lua's C has table look-ups.
struct ClassTable {
    unsigned short bits[256];
    ClassTable() {
        for (int c = 0; c < 256; ++c) {
            bits[c] = static_cast<unsigned short>(
                (std::isalpha(c) ? ALPHA : 0) | (std::iscntrl(c) ? CONTROL : 0) | (std::isdigit(c) ? DIGIT : 0) |
                (std::islower(c) ? LOWER : 0) | (std::ispunct(c) ? PUNCTUATION : 0) |
                (std::isspace(c) ? SPACE : 0) | (std::isupper(c) ? UPPER : 0) |
                (std::isalnum(c) ? ALPHANUMERIC : 0) | (std::isxdigit(c) ? HEX_DIGIT : 0));
        }
    }
};

const ClassTable& classTable() {
    static const ClassTable table;
    return table;
}

// Whether the byte c is of the class named by the letter cl ("%a" and the
// like; the upper-case letter is the complement); any other cl stands for
// itself.
bool matchClass(int c, int cl) {
    unsigned short bit;
    switch (cl) {
        case 'a': case 'A': bit = ALPHA; break;
        case 'c': case 'C': bit = CONTROL; break;
        case 'd': case 'D': bit = DIGIT; break;
        case 'l': case 'L': bit = LOWER; break;
        case 'p': case 'P': bit = PUNCTUATION; break;
        case 's': case 'S': bit = SPACE; break;
        case 'u': case 'U': bit = UPPER; break;
        case 'w': case 'W': bit = ALPHANUMERIC; break;
        case 'x': case 'X': bit = HEX_DIGIT; break;
        case 'z': return c == 0;
        case 'Z': return c != 0;
        default: return cl == c;
    }
    const bool in = (classTable().bits[c] & bit) != 0;
    return cl >= 'a' ? in : !in;
}

// Whether c is in the set "[...]" at p whose closing bracket is at close.
bool matchSet(int c, const char* p, const char* close) {
    bool in = true;
    if (p[1] == '^') {
        in = false;
        ++p;
    }
    while (++p < close) {
        if (*p == ESCAPE) {
            ++p;
            if (matchClass(c, uchar(*p))) return in;
        } else if (p[1] == '-' && p + 2 < close) {
            p += 2;
            if (uchar(p[-2]) <= c && c <= uchar(*p)) return in;
        } else if (uchar(*p) == c) {
            return in;
        }
    }
    return !in;
}

// Whether c matches the single-character item from p to ep.
INLINE bool singleMatch(int c, const char* p, const char* ep) {
    switch (*p) {
        case '.': return true;
        case ESCAPE: return matchClass(c, uchar(p[1]));
        case '[': return matchSet(c, p, ep - 1);
        default: return uchar(*p) == c;
    }
}

// The end of the single-character item at p (where a quantifier would
// be); null with the error for a malformed one. Reading *patEnd is safe:
// it is a zero byte.
INLINE const char* classEnd(MatchState& ms, const char* p) {
    switch (*p++) {
        case ESCAPE:
            if (p == ms.patEnd) return fail(ms, "malformed pattern (ends with '%')");
            return p + 1;
        case '[':
            if (*p == '^') ++p;
            do {  // the first character may be ']'
                if (p == ms.patEnd) return fail(ms, "malformed pattern (missing ']')");
                if (*p++ == ESCAPE && p < ms.patEnd) ++p;
            } while (*p != ']');
            return p + 1;
        default: return p;
    }
}

// Each step below matches the item at p against the subject at s. On a
// match it moves s and p past it and answers true; otherwise it answers
// false, with ms.error set when the match must end with an error.

bool openCapture(MatchState& ms, const char*& p, const char* s) {
    if (ms.level >= MAX_CAPTURES) return fail(ms, "too many captures");
    Capture& c = ms.capture[ms.level++];
    c.init = s;
    if (p[1] == ')') {
        c.len = CAPTURE_POSITION;
        p += 2;
    } else {
        c.len = CAPTURE_OPEN;
        p += 1;
    }
    push(ms, Choice::OPENED, s, p);
    return true;
}

bool closeCapture(MatchState& ms, const char*& p, const char* s) {
    int l = ms.level - 1;
    while (l >= 0 && ms.capture[l].len != CAPTURE_OPEN) --l;
    if (l < 0) return fail(ms, "invalid pattern capture");
    ms.capture[l].len = s - ms.capture[l].init;
    push(ms, Choice::CLOSED, s, p, nullptr, l);
    ++p;
    return true;
}

// "%bxy": from an x to its balancing y.
bool balance(MatchState& ms, const char*& s, const char*& p) {
    const char* pair = p + 2;
    if (pair + 1 >= ms.patEnd) return fail(ms, "unbalanced pattern");
    if (s == ms.srcEnd || *s != pair[0]) return false;
    int open = 1;
    for (const char* at = s + 1; at < ms.srcEnd; ++at) {
        if (*at == pair[1]) {
            if (--open == 0) {
                if (!spend(ms, stepsFor(at - s))) return false;
                s = at + 1;
                p += 4;
                return true;
            }
        } else if (*at == pair[0]) {
            ++open;
        }
    }
    spend(ms, stepsFor(ms.srcEnd - s));
    return false;
}

// "%f[set]": between a character outside the set and one in it; the
// subject's ends count as zero bytes.
bool frontier(MatchState& ms, const char*& s, const char*& p) {
    const char* set = p + 2;
    if (*set != '[') return fail(ms, "missing '[' after '%f' in pattern");
    const char* ep = classEnd(ms, set);
    if (!ep || !spend(ms, stepsFor(ep - set) - 1)) return false;
    const int before = s == ms.srcInit ? 0 : uchar(s[-1]);
    const int here = s == ms.srcEnd ? 0 : uchar(*s);
    if (matchSet(before, set, ep - 1) || !matchSet(here, set, ep - 1)) return false;
    p = ep;
    return true;
}

// "%1" to "%9": the text of that closed capture again.
bool backReference(MatchState& ms, const char*& s, const char*& p) {
    const int l = p[1] - '1';
    if (l < 0 || l >= ms.level || ms.capture[l].len == CAPTURE_OPEN) return fail(ms, "invalid capture index");
    const std::ptrdiff_t len = ms.capture[l].len;
    // A position capture has no text and matches nothing.
    if (len < 0 || ms.srcEnd - s < len) return false;
    if (!spend(ms, stepsFor(len))) return false;
    if (std::memcmp(ms.capture[l].init, s, static_cast<std::size_t>(len)) != 0) return false;
    s += len;
    p += 2;
    return true;
}

// The item from p to ep as many times as it matches from s on; the
// choice gives back one at a time.
INLINE bool greedy(MatchState& ms, const char*& s, const char*& p, const char* ep) {
    const long cost = stepsFor(ep - p);
    const char* end = s;
    if (cost == 1) {
        // A short item: one run of the subject is quick enough to count after.
        while (end < ms.srcEnd && singleMatch(uchar(*end), p, ep)) ++end;
        if (!spend(ms, end - s)) return false;
    } else {
        while (end < ms.srcEnd && singleMatch(uchar(*end), p, ep)) {
            ++end;
            if (!spend(ms, cost)) return false;
        }
    }
    if (end > s) push(ms, Choice::GIVE_BACK, end, ep + 1, s);
    s = end;
    p = ep + 1;
    return true;
}

// A single-character item, with its quantifier if any.
INLINE bool item(MatchState& ms, const char*& s, const char*& p) {
    const char* ep = classEnd(ms, p);
    if (!ep) return false;
    if (ep - p >= BYTES_PER_STEP && !spend(ms, stepsFor(ep - p) - 1)) return false;
    const bool m = s < ms.srcEnd && singleMatch(uchar(*s), p, ep);
    switch (*ep) {
        case '?':
            if (m) push(ms, Choice::RETRY, s, ep + 1);
            s += m;
            p = ep + 1;
            return true;
        case '*': return greedy(ms, s, p, ep);
        case '+':
            if (!m) return false;
            ++s;
            return greedy(ms, s, p, ep);
        case '-':
            push(ms, Choice::TAKE_MORE, s, ep + 1, p);
            p = ep + 1;
            return true;
        default:
            if (!m) return false;
            ++s;
            p = ep;
            return true;
    }
}

INLINE bool step(MatchState& ms, const char*& s, const char*& p) {
    switch (*p) {
        case '(': return openCapture(ms, p, s);
        case ')': return closeCapture(ms, p, s);
        case '$':
            if (p + 1 != ms.patEnd) break;
            if (s != ms.srcEnd) return false;
            ++p;
            return true;
        case ESCAPE:
            // p[1] is readable: at worst the pattern's ending zero.
            if (p[1] == 'b') return balance(ms, s, p);
            if (p[1] == 'f') return frontier(ms, s, p);
            if (std::isdigit(uchar(p[1]))) return backReference(ms, s, p);
            break;
        default: break;
    }
    return item(ms, s, p);
}

// Back to the latest choice left: true with s and p where to go on, false
// when there is none (or ms.error is set).
INLINE bool backtrack(MatchState& ms, const char*& s, const char*& p) {
    while (ms.depth > 0) {
        if (!spend(ms, 1)) return false;
        Choice& c = ms.choices[ms.depth - 1];
        switch (c.kind) {
            case Choice::RETRY:
                s = c.s;
                p = c.p;
                --ms.depth;
                return true;
            case Choice::GIVE_BACK:
                s = --c.s;
                p = c.p;
                if (c.s == c.other) --ms.depth;
                return true;
            case Choice::TAKE_MORE: {
                // The item is matched again at every retry: a long set
                // costs its length each time.
                const long cost = stepsFor(c.p - 1 - c.other);
                if (cost > 1 && !spend(ms, cost - 1)) return false;
                if (c.s < ms.srcEnd && singleMatch(uchar(*c.s), c.other, c.p - 1)) {
                    s = ++c.s;
                    p = c.p;
                    return true;
                }
                break;
            }
            case Choice::OPENED: --ms.level; break;
            case Choice::CLOSED: ms.capture[c.capture].len = CAPTURE_OPEN; break;
        }
        --ms.depth;
    }
    return false;
}

// The end of the first match of the pattern from p on at the subject
// position s, or null when there is none or ms.error is set.
const char* match(MatchState& ms, const char* s, const char* p) {
    ms.level = 0;
    ms.depth = 0;
    for (;;) {
        if (!spend(ms, 1)) return nullptr;
        if (p == ms.patEnd) return s;
        if (step(ms, s, p)) continue;
        if (ms.error || !backtrack(ms, s, p)) return nullptr;
    }
}

// Pushes capture i of the match from s to e (the whole match when the
// pattern has no captures and i is 0).
void pushCapture(MatchState& ms, int i, const char* s, const char* e) {
    if (i >= ms.level) {
        if (i != 0) luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, static_cast<std::size_t>(e - s));
        return;
    }
    const Capture& c = ms.capture[i];
    if (c.len == CAPTURE_OPEN) luaL_error(ms.L, "unfinished capture");
    if (c.len == CAPTURE_POSITION) lua_pushinteger(ms.L, c.init - ms.srcInit + 1);
    else lua_pushlstring(ms.L, c.init, static_cast<std::size_t>(c.len));
}

// Pushes every capture (or the whole match, with s not null, when there
// are none); how many.
int pushCaptures(MatchState& ms, const char* s, const char* e) {
    const int n = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(ms.L, n, "too many captures");
    for (int i = 0; i < n; ++i) pushCapture(ms, i, s, e);
    return n;
}

// Where the text p first occurs in s, or null.
const char* findPlain(const char* s, std::size_t length, const char* p, std::size_t patternLength) {
    if (patternLength == 0) return s;
    if (patternLength > length) return nullptr;
    return static_cast<const char*>(memmem(s, length, p, patternLength));
}

// A position from the end when negative, as the string library counts.
std::ptrdiff_t fromStart(lua_Integer position, std::size_t length) {
    return position >= 0 ? static_cast<std::ptrdiff_t>(position)
                         : static_cast<std::ptrdiff_t>(length) + static_cast<std::ptrdiff_t>(position) + 1;
}

int findOrMatch(lua_State* L, bool find) {
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    std::ptrdiff_t init = fromStart(luaL_optinteger(L, 3, 1), length) - 1;
    if (init < 0) init = 0;
    else if (static_cast<std::size_t>(init) > length) init = static_cast<std::ptrdiff_t>(length);
    const bool plain = find && (lua_toboolean(L, 4) || !std::strpbrk(p, SPECIALS));
    MatchState ms;
    prepare(ms, L, s, length, p);
    if (plain) {
        const char* at = findPlain(s + init, length - init, p, patternLength);
        if (!spend(ms, stepsFor(static_cast<std::ptrdiff_t>(length) - init))) return raise(ms);
        if (at) {
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, at - s + static_cast<std::ptrdiff_t>(patternLength));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchor = *p == '^';
    if (anchor) ++p;
    const char* start = s + init;
    do {
        const char* e = match(ms, start, p);
        if (ms.error) return raise(ms);
        if (e) {
            if (!find) return pushCaptures(ms, start, e);
            lua_pushinteger(L, start - s + 1);
            lua_pushinteger(L, e - s);
            return pushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (start++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int find(lua_State* L) { return findOrMatch(L, true); }
int matchFirst(lua_State* L) { return findOrMatch(L, false); }

// gmatch's iterator: upvalues subject, pattern and where to go on.
int nextMatch(lua_State* L) {
    std::size_t length = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    prepare(ms, L, s, length, p);
    for (const char* start = s + lua_tointeger(L, lua_upvalueindex(3)); start <= ms.srcEnd; ++start) {
        const char* e = match(ms, start, p);
        if (ms.error) return raise(ms);
        if (e) {
            // An empty match moves on by one, so the next does not find it again.
            lua_pushinteger(L, e - s + (e == start));
            lua_replace(L, lua_upvalueindex(3));
            return pushCaptures(ms, start, e);
        }
    }
    return 0;
}

int gmatch(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, nextMatch, 3);
    return 1;
}

// gsub's replacement text (argument 3) for the match from s to e: "%0" the
// match, "%1" to "%9" its captures, "%" and another character that
// character.
void addReplacementText(MatchState& ms, luaL_Buffer* b, const char* s, const char* e) {
    std::size_t length = 0;
    const char* text = lua_tolstring(ms.L, 3, &length);
    for (std::size_t i = 0; i < length; ++i) {
        if (!spend(ms, 1)) raise(ms);
        if (text[i] != ESCAPE) {
            luaL_addchar(b, text[i]);
            continue;
        }
        ++i;  // a "%" at the end escapes the string's ending zero
        if (!std::isdigit(uchar(text[i]))) {
            luaL_addchar(b, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        } else {
            pushCapture(ms, text[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

// Adds what replaces the match from s to e: the replacement text, the
// function's result or the table's value; nil or false keeps the match.
void addReplacement(MatchState& ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms.L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING: addReplacementText(ms, b, s, e); return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = pushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        default:  // a table
            pushCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int gsub(lua_State* L) {
    std::size_t length = 0;
    const char* src = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checkstring(L, 2);
    const int replacement = lua_type(L, 3);
    const int most = luaL_optint(L, 4, static_cast<lua_Integer>(length) + 1);
    luaL_argcheck(L,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    MatchState ms;
    prepare(ms, L, src, length, p);
    const bool anchor = *p == '^';
    if (anchor) ++p;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int n = 0;
    while (n < most) {
        const char* e = match(ms, src, p);
        if (ms.error) return raise(ms);
        if (e) {
            ++n;
            addReplacement(ms, &b, src, e);
        }
        if (e && e > src) src = e;
        else if (src < ms.srcEnd) luaL_addchar(&b, *src++);
        else break;
        if (anchor) break;
    }
    luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

// string.rep, counted like the matcher. The library's own goes through the
// whole count even for an empty text (2^31 turns take seconds), and a loop
// of large texts, each within the memory budget, keeps it for many calls
// before the hook looks at the clock.
int repeat(lua_State* L) {
    std::size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    int n = luaL_checkint(L, 2);
    if (length == 0 || n <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    StepCount steps = startCount(L);
    const long cost = stepsFor(static_cast<std::ptrdiff_t>(length));
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (n-- > 0) {
        luaL_addlstring(&b, s, length);
        if (!count(steps, cost)) return luaL_error(L, "%s", SCRIPT_RAN_TOO_LONG);
    }
    luaL_pushresult(&b);
    return 1;
}

}  // namespace

void replaceStringFunctions(lua_State* L) {
    const luaL_Reg functions[] = {
        {"find", find}, {"match", matchFirst}, {"gmatch", gmatch}, {"gsub", gsub}, {"rep", repeat},
    };
    for (const luaL_Reg& f : functions) {
        lua_pushcfunction(L, f.func);
        lua_setfield(L, -2, f.name);
    }
    // gmatch's old name, where the library still has it.
    lua_getfield(L, -1, "gfind");
    const bool oldName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (oldName) {
        lua_pushcfunction(L, gmatch);
        lua_setfield(L, -2, "gfind");
    }
}
