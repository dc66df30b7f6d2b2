/*
 * Tests importing and exporting friend cards as vCard text. VCardLine unfolds and parses single
 * lines, PinyinName gives the sort reading of names, and VCard writes card lists and reads them
 * back. FriendBook stores cards in a temporary database. Most tests send fullCard() through
 * VCard::write and then VCard::read. They check the fields that come back and the ReadResult
 * counters unreadable, partial, damaged and badBirthdays. Fixture files come from the
 * QB_PERSONAL_TESTDATA directory.
 */
#include "FriendBook.h"
#include "PinyinName.h"
#include "TestSupport.h"
#include "TextCheck.h"
#include "VCard.h"
#include "VCardLine.h"

#include <QFile>
#include <QTest>

namespace {

// Fills every FriendCard field, including characters that vCard text must escape: a comma and a
// semicolon in homeAddr, and a backslash, a semicolon and a newline in other. Round trips compare
// what comes back against this card.
FriendCard fullCard()
{
    FriendCard c;
    c.name = QStringLiteral("欧阳娜娜");
    c.sex = QStringLiteral("女");
    c.birthday = QStringLiteral("1990-03-08");
    c.nation = QStringLiteral("内蒙古");
    c.unit = QStringLiteral("星海科技有限公司");
    // Written out as "\\," and "\\;" inside the home ADR line that writesVCard30 expects.
    c.homeAddr = QStringLiteral("呼和浩特市新城区, 北街;3号");
    c.postCode = QStringLiteral("010010");
    c.homeTele = QStringLiteral("(0471)6281234");
    c.pager = QStringLiteral("126-1234567");
    c.mobile = QStringLiteral("13912345678");
    c.id = QStringLiteral("150102199003080021");
    c.relation = QStringLiteral("同学");
    // The backslash comes out doubled, the semicolon escaped and the newline as \n, giving the
    // NOTE line that writesVCard30 checks.
    c.other = QStringLiteral("喜欢爬山\\滑雪;\n周末有空");
    c.email = QStringLiteral("nana@example.cn");
    // Written as the X-QQ property, not as a URL, per writesVCard30.
    c.http = QStringLiteral("12345678");
    c.fax = QStringLiteral("021-65432101");
    c.title = QStringLiteral("工程师");
    c.officeTele = QStringLiteral("021-65432100");
    c.compAddr = QStringLiteral("上海市浦东新区张江路100号");
    // This value makes the home ADR carry PREF in writesVCard30; roundTripGivesTheSameEntries
    // changes it to "单位地址" or clears it.
    c.comAddr = QStringLiteral("住址");
    // Comes out as SORT-STRING.
    c.queCode = QStringLiteral("ouyangnana");
    return c;
}

// qFatal ends the whole test run when the file can't be opened, instead of failing only the
// current test.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QB_PERSONAL_TESTDATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class TestFriendCards : public QObject {
    Q_OBJECT

private slots:
    // Folding joins a line starting with a blank or tab to the previous one and drops that blank.
    // A quoted-printable soft break, a trailing '=', joins only when the property declares that
    // encoding.
    void logicalLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArrayList>("lines");
        // Data ending in a line break yields a final empty entry, so three items are expected
        // here.
        QTest::newRow("CRLF") << QByteArray("BEGIN:VCARD\r\nFN:a\r\n") << QByteArrayList{"BEGIN:VCARD", "FN:a", ""};
        QTest::newRow("folded with a blank")
            << QByteArray("NOTE:one\n two\n\tthree") << QByteArrayList{"NOTE:onetwothree"};
        QTest::newRow("quoted-printable soft break")
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=\n=E4=B8=80\nTEL:1")
            << QByteArrayList{"FN;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=E4=B8=80", "TEL:1"};
        // Without ENCODING=QUOTED-PRINTABLE the trailing '=' is ordinary text and the lines stay
        // apart.
        QTest::newRow("a plain = at the end") << QByteArray("NOTE:a=\nTEL:1") << QByteArrayList{"NOTE:a=", "TEL:1"};
    }
    void logicalLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArrayList, lines);
        QCOMPARE(VCardLine::logicalLines(data), lines);
    }

    // Each row gives the name, the sorted types, the decoded value and lossy as 0 or 1. A line
    // that parseLine rejects shows as "-".
    void parseLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("parsed"); // name|sorted types|value|lossy, or "-"
        QTest::newRow("plain") << QByteArray("FN:王一") << "FN||王一|0";
        // The group prefix "item1." is dropped. Both the TYPE list values and the PREF parameter
        // end up in types.
        QTest::newRow("group and types") << QByteArray("item1.TEL;TYPE=CELL,VOICE;PREF=1:138")
                                         << "TEL|CELL,PREF,VOICE|138|0";
        // Bare vCard 2.1 parameters: HOME counts as a type, while QUOTED-PRINTABLE is taken as the
        // encoding and the value is decoded.
        QTest::newRow("vCard 2.1 bare types") << QByteArray("TEL;HOME;QUOTED-PRINTABLE:=31=32") << "TEL|HOME|12|0";
        QTest::newRow("character set") << QByteArray("FN;CHARSET=GBK:\xcd\xf5\xd2\xbb") << "FN||王一|0";
        QTest::newRow("base64") << QByteArray("NOTE;ENCODING=b:5L2g5aW9") << "NOTE||你好|0";
        // The colon inside the quoted LABEL does not end the parameters, so the value starts after
        // the closing quote.
        QTest::newRow("colon in a quoted parameter") << QByteArray("ADR;LABEL=\"a:b\":;;街") << "ADR||;;街|0";
        // The literal is split so that \x01 is not read together with the b as one longer hex
        // escape. The dropped byte sets lossy.
        QTest::newRow("control character left out") << QByteArray("FN:a\x01"
                                                                  "b")
                                                    << "FN||ab|1";
        // A missing colon, an empty name or an unknown CHARSET makes parseLine return nothing.
        QTest::newRow("no colon") << QByteArray("FN王一") << "-";
        QTest::newRow("no name") << QByteArray(":x") << "-";
        QTest::newRow("unknown character set") << QByteArray("FN;CHARSET=NOPE:x") << "-";
    }
    void parseLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, parsed);
        const auto p = VCardLine::parseLine(line);
        QString got = QStringLiteral("-");
        if (p) {
            // types is copied and sorted, so the expected string does not depend on the order
            // parseLine keeps.
            QStringList types(p->types.begin(), p->types.end());
            types.sort();
            got = QStringList{p->name, types.join(u','), p->value, QString::number(p->lossy)}.join(u'|');
        }
        QCOMPARE(got, parsed);
    }

    // Rows cover surnames read differently from the ordinary reading, compound surnames, ü written
    // as v, a surrogate pair, dropped punctuation, Latin letters lowercased, and the empty name.
    void pinyinOfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("two syllables") << "张三"
                                       << "zhangsan";
        QTest::newRow("surname 曾 is zeng, not ceng") << "曾小贤"
                                                      << "zengxiaoxian";
        QTest::newRow("surname 单 is shan, not dan") << "单田芳"
                                                     << "shantianfang";
        QTest::newRow("surname 乐 is yue, not le") << "乐嘉"
                                                   << "yuejia";
        QTest::newRow("长 inside a name keeps its reading") << "李长江"
                                                            << "lichangjiang";
        QTest::newRow("two-character surname") << "欧阳修"
                                               << "ouyangxiu";
        QTest::newRow("ü written v") << "吕布"
                                     << "lvbu";
        QTest::newRow("surname 朴 is piao") << "朴正熙"
                                            << "piaozhengxi";
        QTest::newRow("compound surname 拓跋") << "拓跋宏"
                                               << "tuobahong";
        QTest::newRow("万俟 is moqi") << "万俟卨"
                                      << "moqixie";
        QTest::newRow("重 in a given name is chong") << "朱重八"
                                                     << "zhuchongba";
        // 𠮷 is two UTF-16 units, which must be read as one character with one syllable.
        QTest::newRow("a character outside the basic plane") << "𠮷田"
                                                             << "jitian";
        QTest::newRow("blanks and dots dropped") << "阿 · 沙"
                                                 << "asha";
        QTest::newRow("latin letters kept, lower case") << "王Anna"
                                                        << "wanganna";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pinyinOfNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, pinyin);
        QCOMPARE(PinyinName::of(name), pinyin);
    }

    void initialsOfNames()
    {
        // Initials take the first letter of each syllable, so ou-yang-xiu gives "oyx". For Latin
        // words they take the first letter of each word, lowercased.
        QCOMPARE(PinyinName::read(QStringLiteral("张三")).initials, QStringLiteral("zs"));
        QCOMPARE(PinyinName::read(QStringLiteral("欧阳修")).initials, QStringLiteral("oyx"));
        QCOMPARE(PinyinName::read(QStringLiteral("吕不韦")).initials, QStringLiteral("lbw"));
        QCOMPARE(PinyinName::read(QStringLiteral("Anna Müller")).initials, QStringLiteral("am"));
    }

    // A list of real names, common and rare surnames alike: at least 98 in 100 read right.
    void namesReadRight()
    {
        QFile file(QStringLiteral(QB_PERSONAL_TESTDATA "/names.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int names = 0;
        QStringList wrong;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Splitting at the last blank keeps names that contain blanks whole. With no blank,
            // left(-1) and mid(0) both return the whole line.
            const int blank = int(line.lastIndexOf(u' '));
            const QString name = line.left(blank);
            // trimmed() removes a trailing '\r' when names.txt has CRLF line ends.
            const QString expected = line.mid(blank + 1).trimmed();
            ++names;
            const QString read = PinyinName::of(name);
            if (read != expected)
                wrong << QStringLiteral("%1 %2 (not %3)").arg(name, read, expected);
        }
        // Makes the ratio meaningful and keeps the division below from being by zero.
        QVERIFY(names >= 200);
        qInfo("%d of %d names read right; wrong: %s", names - int(wrong.size()), names, qPrintable(wrong.join(", ")));
        // With 200 names, for example, up to 4 may read wrong.
        QVERIFY2(double(names - wrong.size()) / names >= 0.98, qPrintable(wrong.join(u'\n')));
    }

    void writesVCard30()
    {
        const QByteArray out = VCard::write({fullCard()});
        const QString text = QString::fromUtf8(out);
        // N has five components; the compound surname 欧阳 is split off whole as the family name.
        QVERIFY(text.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nN:欧阳;娜娜;;;\r\nFN:欧阳娜娜\r\n"));
        QVERIFY(text.endsWith("END:VCARD\r\n"));
        for (const char* line :
             {"SORT-STRING:ouyangnana", "BDAY:1990-03-08", "X-GENDER:F", "TEL;TYPE=HOME,VOICE:(0471)6281234",
              "TEL;TYPE=CELL,VOICE:13912345678", "TEL;TYPE=WORK,VOICE:021-65432100", "TEL;TYPE=WORK,FAX:021-65432101",
              "TEL;TYPE=PAGER:126-1234567", "EMAIL;TYPE=INTERNET:nana@example.cn",
              "ADR;TYPE=HOME,PREF:;;呼和浩特市新城区\\, 北街\\;3号;;;010010;",
              "ADR;TYPE=WORK:;;上海市浦东新区张江路100号;;;;", "ORG:星海科技有限公司", "TITLE:工程师",
              "NOTE:喜欢爬山\\\\滑雪\\;\\n周末有空", "X-QQ:12345678"})
            QVERIFY2(text.contains(QString::fromUtf8(line) + "\r\n"), line);
        QVERIFY(!text.contains(u'\n' + QString("\n")));
    }

    // A name with a character outside the basic plane splits at whole characters.
    void namesSplitAtWholeCharacters()
    {
        FriendCard card;
        card.name = QStringLiteral("𠮷田大人");
        // The surrogate pair stays together as the family name.
        QVERIFY(QString::fromUtf8(VCard::write({card})).contains(QStringLiteral("\r\nN:𠮷;田大人;;;\r\n")));
        card.name = QStringLiteral("单田芳");
        // 单 gives a one-character family name.
        QVERIFY(QString::fromUtf8(VCard::write({card})).contains(QStringLiteral("\r\nN:单;田芳;;;\r\n")));
    }

    // Numbers keep what they were written with where the box takes it; an extension follows a
    // comma; the tel: URI of vCard 4.0 loses its scheme and keeps its extension.
    void telephoneNumbers_data()
    {
        // The +86 prefix becomes a leading 0 before an area code but is dropped before a mobile
        // number. Other country codes become 00, as +1 becomes 001. Blanks and dots become "-",
        // brackets are kept, and an extension follows a comma.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as written") << "010-62345678"
                                    << "010-62345678";
        QTest::newRow("country code, blanks") << "+86 10 6234 5678"
                                              << "010-6234-5678";
        QTest::newRow("mobile with code") << "+86 138 0013 8000"
                                          << "138-0013-8000";
        QTest::newRow("extension") << "+86 21 5555 1234 ext. 99"
                                   << "021-5555-1234,99";
        QTest::newRow("tel URI") << "tel:+1-418-656-9254;ext=102"
                                 << "001-418-656-9254,102";
        QTest::newRow("area in brackets") << "(010) 1234 5678"
                                          << "(010)1234-5678";
        QTest::newRow("dots") << "021.5555.1234"
                              << "021-5555-1234";
    }
    void telephoneNumbers()
    {
        QFETCH(QString, written);
        QFETCH(QString, stored);
        QCOMPARE(VCard::telephoneForBox(written), stored);
        // What is stored goes out as it is and comes back the same.
        FriendCard card;
        card.name = QStringLiteral("李四");
        card.officeTele = stored;
        const VCard::ReadResult back = VCard::read(VCard::write({card}));
        QCOMPARE(back.cards.size(), 1);
        QCOMPARE(back.cards.first().officeTele, stored);
    }

    // Cards without a name are filed under their organisation, or their e-mail's name part; a
    // birthday that is no day is named, not taken for one without a year.
    void cardsWithoutAName()
    {
        // Card 1 has empty FN and N, so ORG names it; its second work number has no field. Card 2
        // has only EMAIL. Card 3's BDAY 2003-02-30 is no real day. Card 4's BDAY has no year.
        const QByteArray data =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nN:;;;;\r\nORG:腾讯\r\nTEL;TYPE=WORK:0755-86013388\r\n"
            "TEL;TYPE=WORK:0755-86013399\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:wang.xiao@example.com\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:赵六\r\nBDAY:2003-02-30\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:钱七\r\nBDAY:--05-12\r\nEND:VCARD\r\n";
        const VCard::ReadResult r = VCard::read(data);
        // None of these cases makes a card unreadable.
        QCOMPARE(r.unreadable, 0);
        QCOMPARE(r.cards.size(), 4);
        QCOMPARE(r.cards.at(0).name, QStringLiteral("腾讯"));
        QCOMPARE(r.cards.at(0).officeTele, QStringLiteral("0755-86013388"));
        // The name is the part of the address before '@'.
        QCOMPARE(r.cards.at(1).name, QStringLiteral("wang.xiao"));
        QCOMPARE(r.badBirthdays, QStringList{"赵六"});
        QCOMPARE(r.partial, 2); // the second work number, the birthday without a year
    }

    void foldsLongLinesWithinCharacters()
    {
        FriendCard c;
        c.name = QStringLiteral("张三");
        // 60 characters at three bytes each give 180 bytes of value after "NOTE:".
        c.other = QString(60, QChar(0x5c71)); // 山, three bytes each
        const QByteArray out = VCard::write({c});
        // Each element keeps its '\r'; the element after the final line break is empty.
        const QList<QByteArray> lines = out.split('\n');
        int continued = 0;
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            QVERIFY2(line.size() <= 75, line.constData());
            // A line that began or ended mid-character would not survive decoding and encoding
            // unchanged.
            QVERIFY(QString::fromUtf8(line).toUtf8() == line); // no character cut in two
            continued += line.startsWith(' ') ? 1 : 0;
        }
        // 185 bytes with at most 75 on the first line and 74 on each continuation (after its
        // blank) need at least two continuations.
        QVERIFY(continued >= 2);
        QCOMPARE(VCard::read(out).cards.value(0).other, c.other);
    }

    void roundTripGivesTheSameEntries_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("every field, mailing to home") << 0;
        QTest::newRow("mailing to work, no work street") << 1;
        QTest::newRow("no mailing choice, post code kept") << 2;
        QTest::newRow("name only") << 3;
    }
    // The second card always differs in name, reading and sex (男), which tests a second card in
    // the same stream.
    void roundTripGivesTheSameEntries()
    {
        QFETCH(int, variant);
        FriendCard c = fullCard();
        if (variant == 1) {
            c.comAddr = QStringLiteral("单位地址");
            // Variant 1: the mailing choice is work but there is no work street; variant 2 keeps
            // postCode without a mailing choice; variant 3 is a nearly empty card.
            c.compAddr.clear();
        } else if (variant == 2) {
            c.comAddr.clear();
        } else if (variant == 3) {
            c = FriendCard{};
            c.name = QStringLiteral("Anna");
        }
        FriendCard second = fullCard();
        second.name = QStringLiteral("张三");
        second.queCode = QStringLiteral("zhangsan");
        second.sex = QStringLiteral("男");
        const VCard::ReadResult back = VCard::read(VCard::write({c, second}));
        QCOMPARE(back.unreadable, 0);
        QCOMPARE(back.partial, 0);
        QCOMPARE(back.cards.size(), 2);
        // Whole cards are compared with FriendCard's operator==, so every field must come back
        // equal.
        QCOMPARE(back.cards.at(0), c);
        QCOMPARE(back.cards.at(1), second);
    }

    void readsAnotherProgramsFile()
    {
        const VCard::ReadResult r = VCard::read(fixture(QStringLiteral("other-program.vcf")));
        // 王五 never ends, the next card has no name, 赵六 holds a line that is no property.
        QCOMPARE(r.unreadable, 3);
        QCOMPARE(r.cards.size(), 4);
        // A second mobile number and a second e-mail address had no place.
        QCOMPARE(r.partial, 2);

        // The following QCOMPAREs check fields of the cards read from other-program.vcf.
        const FriendCard& li = r.cards.at(0);
        QCOMPARE(li.name, QStringLiteral("李四"));
        // Numbers as written, in the characters a box takes: blanks become "-".
        QCOMPARE(li.mobile, QStringLiteral("139-0123-4567"));
        QCOMPARE(li.homeTele, QStringLiteral("010-62345678"));
        QCOMPARE(li.officeTele, QStringLiteral("010-88886666"));
        QCOMPARE(li.fax, QStringLiteral("010-88886667"));
        QCOMPARE(li.email, QStringLiteral("lisi@example.com"));
        QCOMPARE(li.homeAddr, QStringLiteral("北京市海淀区中关村大街1号"));
        QCOMPARE(li.postCode, QStringLiteral("100080"));
        QCOMPARE(li.comAddr, QString());
        QCOMPARE(li.birthday, QStringLiteral("1980-05-12"));

        const FriendCard& nana = r.cards.at(1);
        QCOMPARE(nana.name, QStringLiteral("欧阳娜娜"));
        QCOMPARE(nana.queCode, QStringLiteral("ouyangnana"));
        QCOMPARE(nana.sex, QStringLiteral("女"));
        QCOMPARE(nana.unit, QStringLiteral("星海科技有限公司 研发部"));
        QCOMPARE(nana.title, QStringLiteral("工程师"));
        QCOMPARE(nana.mobile, QStringLiteral("138-0013-8000"));
        // The brackets stay and blank groups become "-", as telephoneForBox does.
        QCOMPARE(nana.officeTele, QStringLiteral("(021)6543-2100"));
        QCOMPARE(nana.homeTele, QStringLiteral("021-5555-1234"));
        QCOMPARE(nana.email, QStringLiteral("nana@example.cn"));
        QCOMPARE(nana.compAddr, QStringLiteral("上海市浦东新区张江路100号"));
        QCOMPARE(nana.comAddr, QStringLiteral("单位地址"));
        QCOMPARE(nana.postCode, QStringLiteral("201203"));
        // The newline read from the file is kept in other.
        QCOMPARE(nana.other, QStringLiteral("大学同学, 喜欢爬山\n常住上海"));
        QCOMPARE(nana.birthday, QStringLiteral("1990-03-08"));

        const FriendCard& zhang = r.cards.at(2);
        // This card's name comes from N in GBK, not from FN.
        QCOMPARE(zhang.name, QStringLiteral("张三")); // from N, in GBK
        QCOMPARE(zhang.homeTele, QStringLiteral("0571-87654321"));
        QCOMPARE(zhang.mobile, QString());

        const FriendCard& anna = r.cards.at(3);
        QCOMPARE(anna.name, QStringLiteral("Anna Müller"));
        QCOMPARE(anna.email, QStringLiteral("anna@example.de"));
        QCOMPARE(anna.birthday, QString()); // a birthday without a year
    }

    // Characters no box takes are left out of what is stored, and the card is counted as
    // damaged: control characters, and bytes that are no character of the declared set.
    void unreadableCharactersAreLeftOutAndCounted_data()
    {
        // Each row holds the lines placed between the BEGIN/VERSION header and END; damaged is the
        // expected count of damaged cards.
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("damaged");
        QTest::newRow("clean") << QByteArray("FN:李四\r\nNOTE:好\r\n") << "李四"
                               << "好" << 0;
        // The literal is split so that the hex escapes don't take in the following letters. The
        // NUL is appended separately because it would end a C string literal.
        QTest::newRow("NUL, ESC, BEL and BS") << QByteArray("FN:李\x1b"
                                                            "四\r\nNOTE:a\x07"
                                                            "b\x08"
                                                            "c") +
                                                     QByteArray(1, '\0') + "\r\n"
                                              << "李四"
                                              << "abc" << 1;
        // A NUL produced by quoted-printable decoding is dropped, like a raw one, and still marks
        // the card damaged.
        QTest::newRow("quoted-printable NUL")
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:=E6=9D=8E=00=E5=9B=9B\r\n") << "李四" << QString() << 1;
        QTest::newRow("bad UTF-8") << QByteArray("FN:李四\r\nNOTE:a\xff\xfe"
                                                 "b\r\n")
                                   << "李四"
                                   << "ab" << 1;
        // Bytes outside GBK are dropped, leaving the name shown.
        QTest::newRow("bad GBK") << QByteArray("FN;CHARSET=GBK:\xd5\xc5\x81\x7f\r\n") << "张" << QString() << 1;
    }
    void unreadableCharactersAreLeftOutAndCounted()
    {
        QFETCH(QByteArray, card);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(int, damaged);
        const VCard::ReadResult r = VCard::read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + card + "END:VCARD\r\n");
        QCOMPARE(r.cards.size(), 1);
        QCOMPARE(r.cards.first().name, name);
        QCOMPARE(r.cards.first().other, note);
        QCOMPARE(r.damaged, damaged);
        // hasControlCharacters confirms that nothing dropped remains in either stored field.
        QVERIFY(!hasControlCharacters(r.cards.first().name + r.cards.first().other));
    }

    void readsLfOnlyAndSkipsTextBetweenCards()
    {
        // LF-only line ends, lowercase keywords, text before and between cards, and a last card
        // without a final line break.
        const QByteArray data = "junk before\nBEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\n\nmore junk\n"
                                "begin:vcard\nversion:3.0\nfn:B\nend:vcard";
        const VCard::ReadResult r = VCard::read(data);
        QCOMPARE(r.unreadable, 0);
        QCOMPARE(r.cards.size(), 2);
        QCOMPARE(r.cards.at(1).name, QStringLiteral("B"));
    }

    void bookAppendsWithNextNumbersAndKeepsStoredRows()
    {
        TempDatabase db;
        // Rows 1 and 2 already exist, so the appended cards must get numbers 3 and 4.
        db.exec("INSERT INTO Friend (No, Name, Mobile) VALUES (1, '老王', '13000000000'), (2, '小李', NULL)");
        FriendCard longName;
        longName.name = QStringLiteral("Anna Müller");
        const FriendBook::AppendResult r = FriendBook::append(db.db(), {fullCard(), longName});
        QVERIFY(r.stored);
        QCOMPARE(r.added, 2);
        // "Anna Müller" is cut to the 8 characters of "Anna Mül" to fit the Name column; that cut
        // is the one shortening.
        QCOMPARE(r.shortened, 1);
        // Empty fields of the appended cards are stored as NULL, as in row 4.
        QCOMPARE(db.rows("SELECT No, Name, Mobile, Birthday FROM Friend"),
                 QStringList({"1|老王|13000000000|NULL", "2|小李|NULL|NULL", "3|欧阳娜娜|13912345678|1990-03-08",
                              "4|Anna Mül|NULL|NULL"}));

        const QList<FriendCard> all = FriendBook::all(db.db());
        QCOMPARE(all.size(), 4);
        // Every field of fullCard survives a store and load through the Friend table.
        QCOMPARE(all.at(2), fullCard());
    }

    void bookRoundTripThroughAFile()
    {
        TempDatabase from;
        // Two identical cards are exported, read back and appended to a fresh database; the tables
        // must match row for row, numbers included.
        QVERIFY(FriendBook::append(from.db(), {fullCard(), fullCard()}).stored);
        TempDatabase to;
        const VCard::ReadResult read = VCard::read(VCard::write(FriendBook::all(from.db())));
        QVERIFY(FriendBook::append(to.db(), read.cards).stored);
        QCOMPARE(to.rows("SELECT * FROM Friend"), from.rows("SELECT * FROM Friend"));
    }
};

QTEST_MAIN(TestFriendCards)
#include "tst_friendcards.moc"
