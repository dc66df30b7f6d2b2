#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Process-wide state that passes between windows. Nothing here is stored.
struct AppState {
    // Set by a completed daily (monthly) settlement, cleared by every Save in the daily ledger;
    // the main window enables the monthly (yearly) settlement from them.
    bool DayFeeDone = false;
    bool MonthFeeDone = false;

    // The query selection, written by the query windows and read by the report output.
    QString QueryTable;
    int QueryTableLen = 0;
    int ColCount = 0;
    QStringList ColCaptions;
    QVector<int> ColWidths;
    QString QuerySql;
    bool QueryReady = false;

    // The service chosen in the timetable window, for the stops window.
    QString TrainNo;
};

AppState& appState();
