#include "PinyinName.h"

#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Names first, so surnames get their surname reading; then the tones and the ü go, then the case.
std::unique_ptr<icu::Transliterator> makeTransliterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString(u"Han-Latin/Names; Latin-ASCII; Any-Lower"), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        return nullptr;
    return t;
}

} // namespace

QString PinyinName::of(const QString& name)
{
    static const std::unique_ptr<icu::Transliterator> transliterator = makeTransliterator();
    if (!transliterator)
        return QString();
    icu::UnicodeString text(reinterpret_cast<const char16_t*>(name.utf16()), int32_t(name.size()));
    transliterator->transliterate(text);
    const QString latin = QString::fromUtf16(text.getBuffer(), text.length());
    QString joined;
    for (const QChar c : latin) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            joined += c;
    }
    return joined;
}
