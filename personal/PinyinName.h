#pragma once

#include <QString>

// The pinyin a name is searched by: lower case, no tones, syllables joined (张三 → zhangsan), ü
// written v (吕 → lv). A name is read as names are read: the surname first, a compound surname
// before a single one (欧阳, 万俟 moqi), with the readings surnames take (单 shan, 朴 piao), then
// the given name with the readings names use (重阳 chongyang). The readings are a table of data
// (data/NameReadings.txt); other characters take ICU's most common reading. Latin letters and
// digits in the name are kept; everything else (blanks, dots between the parts of a foreign name)
// is dropped.
class PinyinName {
public:
    struct Reading {
        QString full;     // zhangsan
        QString initials; // zs
    };
    static Reading read(const QString& name);
    static QString of(const QString& name) { return read(name).full; }
};
