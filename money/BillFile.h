#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The bill exports of the payment apps and banks, read into ledger rows. Bytes in; rows, the rows
// left out with the reason, and the file's own summary out. A format is told by its content (its
// preamble and the names in its header), and its columns are found by their header names, so
// that columns added or moved by a newer app version do not matter.
class BillFile {
public:
    enum class Format { Unknown, WeChat, Alipay, Meituan, BankCard };

    // One transaction as it goes into the ledger.
    struct Row {
        int line = 0; // the line of the file (the row of a sheet), from 1
        QDate date;
        bool income = false;
        QString counterparty;
        QString goods;
        QString kind;     // the transaction's type as the file names it (商户消费, 退款 ...)
        qint64 units = 0; // the amount in ten-thousandths of a yuan, never negative
        QString id;       // the source's transaction number; for a bank, a key made from the row
        bool refund = false;
    };

    struct Skipped {
        int line = 0;
        QString text;   // what the row was: date, counterparty, amount
        QString reason; // 中性交易, 交易关闭 ...
    };

    struct Result {
        Format format = Format::Unknown;
        QList<Row> rows;
        QList<Skipped> skipped;
        // The file's own count and totals, as it states them ("共12笔记录", "收入：1笔 28.50元").
        QStringList summary;
        // Rows of the table that could not be read (no date, no amount).
        int unreadable = 0;
    };

    // Called now and then with how much of the table is read, 0 to 100.
    using Progress = std::function<void(int percent)>;

    static Result read(const QByteArray& bytes, const Progress& progress = {});

    // The source's name as the ledger and the messages give it: 微信支付, 支付宝, 美团, 银行卡.
    static QString sourceName(Format format);
    // The formats that are read, for the message about a file that is none of them.
    static QString knownFormats();

    // A file's text: UTF-8 (with or without a byte-order mark), else GB18030 (GBK).
    static QString decode(const QByteArray& bytes);
    // The records of a CSV text: fields split at commas outside double quotes, quotes undone,
    // blanks and tabs around each field removed.
    static QList<QStringList> csvRecords(const QString& text);
    // An amount as written in a bill ("¥28.16", "1,234.56", "-", "28.50元") in ten-thousandths;
    // nothing when it is no amount.
    static std::optional<qint64> amountOf(QString text);
    // The day of a time as written in a bill ("2024-01-05 12:30:01", "2024/1/5 12:30", "20240105").
    static std::optional<QDate> dayOf(const QString& text);

    // Reads a table whose rows come from an .xlsx sheet or a CSV file alike.
    static Result readTable(const QList<QStringList>& records, const Progress& progress = {});
};
