/*
 * Writes each exception's message to a stream, ending with a flushed line.
 */
#include "core/Exceptions.h"

void FileNotFoundException::print(std::ostream& out) const {
    out << "Could not find file " << fileName_ << std::endl;
}

void printOutOfBounds(std::ostream& out, const OutOfBoundsException& e) {
    out << "You used too many elements in " << e.name << " , please declare more" << std::endl;
}

void MeshFormatException::print(std::ostream& out) const {
    out << "Could not find file " << getFileName() << " (";
    // An offset of -1 leaves out the byte part: offset 12 with limit x gives "(byte 12: x)", and
    // offset -1 gives "(x)".
    if (offset_ >= 0) out << "byte " << offset_ << ": ";
    out << limit_ << ")" << std::endl;
}

void DataFileException::print(std::ostream& out) const {
    out << "Bad data in " << getFileName() << ": " << text_ << std::endl;
}
