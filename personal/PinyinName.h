#pragma once

#include <QString>

// The pinyin a name is searched by: lower case, no tones, syllables joined (张三 → zhangsan). The
// first character is read as a surname, so 曾 gives zeng and 单 gives shan. Latin letters and
// digits in the name are kept; everything else (blanks, dots between the parts of a foreign name)
// is dropped.
class PinyinName {
public:
    static QString of(const QString& name);
};
