#pragma once

#include <ostream>
#include <string>

// A data file that a reader needs is missing or cannot be decoded.
class FileNotFoundException {
public:
    explicit FileNotFoundException(const char* fileName) : fileName_(fileName ? fileName : "") {}
    explicit FileNotFoundException(const std::string& fileName) : fileName_(fileName) {}
    virtual ~FileNotFoundException() = default;
    FileNotFoundException(const FileNotFoundException&) = default;
    FileNotFoundException& operator=(const FileNotFoundException&) = default;

    const std::string& getFileName() const { return fileName_; }
    // "Could not find file <name>" and a flushed line end.
    virtual void print(std::ostream& out) const;

private:
    std::string fileName_;
};

// A mesh file whose bytes break the limits of its format. Derived from
// FileNotFoundException so that every place that reports an unreadable data
// file reports this one too.
class MeshFormatException : public FileNotFoundException {
public:
    // offset: byte offset of the offending field, or -1 where the format has
    // no byte offsets (OBJ text); limit: the rule that was broken.
    MeshFormatException(const std::string& fileName, long long offset, const std::string& limit)
        : FileNotFoundException(fileName), offset_(offset), limit_(limit) {}

    long long getOffset() const { return offset_; }
    const std::string& getLimit() const { return limit_; }
    // "Could not find file <name>", then where and why in parentheses.
    void print(std::ostream& out) const override;

private:
    long long offset_;
    std::string limit_;
};

// A data file that is present but says something the game cannot use
// (a negative count, a missing value, an id out of range). Derived from
// FileNotFoundException so that every place that reports an unreadable data
// file reports this one too.
class DataFileException : public FileNotFoundException {
public:
    DataFileException(const std::string& fileName, const std::string& text)
        : FileNotFoundException(fileName), text_(text) {}

    const std::string& getText() const { return text_; }
    // "Bad data in <file>: <text>" and a flushed line end.
    void print(std::ostream& out) const override;

private:
    std::string text_;
};

// A data file holds more elements than its table takes.
class OutOfBoundsException {
public:
    explicit OutOfBoundsException(const char* name) : name(name ? name : "") {}
    virtual ~OutOfBoundsException() = default;
    OutOfBoundsException(const OutOfBoundsException&) = default;
    OutOfBoundsException& operator=(const OutOfBoundsException&) = default;

    // Read directly by whoever reports the overflow.
    std::string name;
};

// A name looked up in a NameTable is absent: a programming error.
class InternalException {};

// Misuse of a ring buffer.
class IllegalArgumentException {};

// The joystick could not be set up.
class JoystickException {
public:
    virtual ~JoystickException() = default;
};

// Prints what main prints for an overflowing table.
void printOutOfBounds(std::ostream& out, const OutOfBoundsException& e);
