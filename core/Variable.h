/*
 * Holds a script variable as a name, a text value and an int type code, which is STRING when
 * default-built. The value stays text whatever the type, and setType stores any int it is given.
 */
#pragma once

#include <string>

// A named script variable kept between missions.
class Variable {
public:
    enum Type { STRING = 0, BOOLEAN = 1, NUMBER = 2 };

    Variable() = default;
    Variable(const std::string& name, const std::string& value, int type)
        : name_(name), value_(value), type_(type) {}
    virtual ~Variable() = default;
    Variable(const Variable&) = default;
    Variable& operator=(const Variable&) = default;

    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getValue() const { return value_; }
    void setValue(const std::string& v) { value_ = v; }
    int getType() const { return type_; }
    void setType(int t) { type_ = t; }

private:
    std::string name_;
    std::string value_;
    int type_ = STRING;
};
