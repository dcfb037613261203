#pragma once

#include <boost/variant.hpp>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/point.h"

namespace lm {

class Dictionary;

// One value of a Dictionary. The type numbers are the positions in the
// variant: 0 int (also booleans, as 1 and 0), 1 float, 2 string, 3 Point,
// 4 Color, 5 untyped pointer (never owned), 6 nested Dictionary (held by
// value), 7 64-bit integer (SQLite integers outside the int range).
// A default item is the int 0.
class DictionaryItem {
public:
    enum Type { Int = 0, Float, String, PointType, ColorType, Pointer, Nested, Int64 };

    DictionaryItem() : value_(0) {}
    DictionaryItem(int v) : value_(v) {}
    DictionaryItem(bool v) : value_(v ? 1 : 0) {}
    DictionaryItem(float v) : value_(v) {}
    // Stored as the float item.
    DictionaryItem(double v) : value_(float(v)) {}
    DictionaryItem(const std::string& v) : value_(v) {}
    DictionaryItem(const char* v) : value_(std::string(v)) {}
    DictionaryItem(const Point& v) : value_(v) {}
    DictionaryItem(const Color& v) : value_(v) {}
    DictionaryItem(void* v) : value_(v) {}
    DictionaryItem(const Dictionary& v);
    DictionaryItem(std::int64_t v) : value_(v) {}

    int getType() const { return value_.which(); }

    // Each getter reads its own type only; there is no conversion. On another
    // type it prints the variant's error and a line naming the wanted type to
    // the standard error stream and returns the type's default value.
    bool getBool() const;
    // Also reads a 64-bit integer item whose value fits an int; one that does
    // not gets a line on the error stream and 0.
    int getInt() const;
    float getFloat() const;
    std::string getString() const;
    Point getPoint() const;
    Color getColor() const;
    // Reads an int or a 64-bit integer item.
    std::int64_t getInt64() const;
    // Throws boost::bad_get on another type.
    void* getPtr() const;
    // The nested dictionary; throws boost::bad_get on another type.
    const Dictionary& getDictionary() const;

    friend std::ostream& operator<<(std::ostream& out, const DictionaryItem& item);

private:
    using Value = boost::variant<int, float, std::string, Point, Color, void*, boost::recursive_wrapper<Dictionary>,
                                 std::int64_t>;
    Value value_;
};

// An ordered map from name (byte-wise order) to item: the payload of
// messages, events and notifications, and the row type of SQLite results.
// Copies are deep (nested dictionaries are copied; pointers are not followed).
// Not locked: one thread at a time.
class Dictionary {
public:
    // Stores a copy of the item under the name, replacing any item there.
    Dictionary& set(const std::string& name, const DictionaryItem& item);
    bool has(const std::string& name) const;

    // Each getter throws std::out_of_range when the name is absent (test with
    // has() first when unsure), then reads the item with its typed getter.
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    std::string getString(const std::string& name) const;
    Point getPoint(const std::string& name) const;
    Color getColor(const std::string& name) const;
    std::int64_t getInt64(const std::string& name) const;
    void* getPtr(const std::string& name) const;
    Dictionary getDictionary(const std::string& name) const;
    const DictionaryItem& getItem(const std::string& name) const;

    // Sets every item of other into this one, replacing items of equal name.
    Dictionary& append(const Dictionary& other);

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // "('a':3,'b':'hi') ": names in order, ints in decimal, floats with six
    // decimals, strings quoted, points and colours in their text forms,
    // pointers as &<hex address>, nested dictionaries in this form.
    friend std::ostream& operator<<(std::ostream& out, const Dictionary& dictionary);

private:
    std::map<std::string, DictionaryItem> items_;
};

}  // namespace lm
