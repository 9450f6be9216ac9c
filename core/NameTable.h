#pragma once

#include <string>

// Name -> pointer table behind every cache keyed by a name. The table owns
// its names, never its values.
class NameTable {
public:
    static constexpr int CAPACITY = 10000;

    explicit NameTable(int expectedSize = 0);
    virtual ~NameTable();
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;

    int indexOf(const std::string& name) const;
    bool contains(const std::string& name) const { return indexOf(name) != -1; }
    // Throw InternalException when the name is absent.
    void* get(const std::string& name) const;
    void set(const std::string& name, void* value);
    // Appends without looking for the name; throws OutOfBoundsException("NameTable")
    // once the table is full.
    void add(const std::string& name, void* value);
    // Blanks the name; the slot stays in use.
    void remove(const std::string& name);
    void clear() { count_ = 0; }

    int getCount() const { return count_; }
    // Value of entry i (0 <= i < count).
    void* valueAt(int i) const { return entries_[i].value; }
    const std::string& nameAt(int i) const { return entries_[i].name; }

private:
    struct Entry {
        std::string name;
        void* value = nullptr;
    };
    int count_ = 0;
    Entry* entries_;
};
