#include "mission/script/ScriptSource.h"

#include <lua.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mission/script/ScriptBudget.h"

// The reader runs inside Lua's protected parser, which catches the errors
// it raises (the budget's, a refused chunk, a failing reader function) and
// hands them to the loader's caller as lua_load's status: nothing in it
// needs destroying.

namespace {

struct Source {
    explicit Source(lua_State* state) : L(state) {}
    lua_State* L;
    // What is left of the text in hand.
    const char* at = nullptr;
    std::size_t left = 0;
    // Nothing handed out yet: the first byte tells a precompiled chunk.
    bool first = true;
    // Where more text comes from once this is handed out: a file, or the
    // script's reader function; neither for a text given whole.
    std::FILE* file = nullptr;
    bool fileFailed = false;
    int reader = 0;
    int reserved = 0;
    char buffer[LUAL_BUFFERSIZE];
};

// Takes the next text from the file or the reader function; false at the
// end.
bool refill(Source& s) {
    lua_State* L = s.L;
    if (s.file) {
        s.left = std::fread(s.buffer, 1, sizeof s.buffer, s.file);
        s.at = s.buffer;
        if (s.left == 0 && std::ferror(s.file)) s.fileFailed = true;
        return s.left > 0;
    }
    if (s.reader == 0) return false;
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, s.reader);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, s.reserved);
    s.at = lua_tolstring(L, s.reserved, &s.left);
    // An empty string ends the chunk, as in the library.
    return s.left > 0;
}

const char* readPiece(lua_State* L, void* data, std::size_t* size) {
    Source& s = *static_cast<Source*>(data);
    if (ScriptBudget::timeIsUp(L)) luaL_error(L, "%s", SCRIPT_RAN_TOO_LONG);
    if (s.left == 0 && !refill(s)) {
        *size = 0;
        return nullptr;
    }
    if (s.first) {
        s.first = false;
        if (*s.at == LUA_SIGNATURE[0]) luaL_error(L, "%s", SCRIPT_BINARY_REFUSED);
    }
    const std::size_t n = std::min(s.left, SCRIPT_SOURCE_PIECE);
    const char* piece = s.at;
    s.at += n;
    s.left -= n;
    *size = n;
    return piece;
}

}  // namespace

int loadSourceText(lua_State* L, const char* text, std::size_t length, const char* chunkName) {
    Source s(L);
    s.at = text;
    s.left = length;
    return lua_load(L, readPiece, &s, chunkName);
}

int loadSourcePieces(lua_State* L, int reader, int reserved, const char* chunkName) {
    Source s(L);
    s.reader = reader;
    s.reserved = reserved;
    return lua_load(L, readPiece, &s, chunkName);
}

int loadSourceFile(lua_State* L, const char* path) {
    Source s(L);
    s.file = std::fopen(path, "r");
    if (!s.file) {
        lua_pushfstring(L, "cannot open %s: %s", path, std::strerror(errno));
        return LUA_ERRFILE;
    }
    // A first line such as "#!/usr/bin/lua" is no Lua: skipped, its line
    // end kept so that line numbers stay.
    int c = std::getc(s.file);
    if (c == '#') {
        while ((c = std::getc(s.file)) != EOF && c != '\n') {
        }
        if (c == '\n') {
            s.buffer[0] = '\n';
            s.at = s.buffer;
            s.left = 1;
        }
    } else if (c != EOF) {
        std::ungetc(c, s.file);
    }
    lua_pushfstring(L, "@%s", path);
    const int nameAt = lua_gettop(L);
    const int status = lua_load(L, readPiece, &s, lua_tostring(L, nameAt));
    lua_remove(L, nameAt);
    const bool failed = s.fileFailed || std::ferror(s.file);
    std::fclose(s.file);
    if (failed) {
        lua_pop(L, 1);
        lua_pushfstring(L, "cannot read %s", path);
        return LUA_ERRFILE;
    }
    return status;
}
