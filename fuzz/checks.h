#pragma once

#include <cstdlib>

/// A property that every input must keep; libFuzzer keeps the input that breaks it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

/// A record that `read` takes from `object` comes back unchanged through `write` and `read`.
template<typename Record, typename Object>
void checkRoundTrip(const Object& object, bool (*read)(const Object&, Record&), Object (*write)(const Record&))
{
    Record record;
    if (!read(object, record))
        return;
    const auto written = write(record);
    Record back;
    check(read(written, back));
    check(write(back) == written);
}
