/*
 * Stores names with untyped pointers in a fixed array of CAPACITY entries, searched linearly in
 * insertion order.
 */
#include "core/NameTable.h"

#include "core/Exceptions.h"

// All CAPACITY entries are allocated up front, whatever size is passed.
NameTable::NameTable(int) : entries_(new Entry[CAPACITY]) {}

NameTable::~NameTable() { delete[] entries_; }

int NameTable::indexOf(const std::string& name) const {
    // The first match wins, so a duplicate added later is never found.
    for (int i = 0; i < count_; ++i)
        if (entries_[i].name == name) return i;
    return -1;
}

void* NameTable::get(const std::string& name) const {
    int i = indexOf(name);
    if (i < 0) throw InternalException();
    return entries_[i].value;
}

void NameTable::set(const std::string& name, void* value) {
    int i = indexOf(name);
    if (i < 0) throw InternalException();
    entries_[i].value = value;
}

void NameTable::add(const std::string& name, void* value) {
    if (count_ >= CAPACITY) throw OutOfBoundsException("NameTable");
    entries_[count_].name = name;
    entries_[count_].value = value;
    ++count_;
}

void NameTable::remove(const std::string& name) {
    int i = indexOf(name);
    // Only the name is blanked; the count stays, so the slot still counts against CAPACITY.
    if (i >= 0) entries_[i].name.clear();
}
