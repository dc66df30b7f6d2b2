/*
 * Joins a RecordSet to a navigation bar: four arrow buttons around a caption label. Each arrow
 * click first asks mayLeaveRow, which checks the window's leave guard and then stores any pending
 * change. Each completed move updates the arrows and is passed on as moveComplete; refresh reopens
 * the record source and emits refreshed. The arrows are off when there is no row or when a row
 * begun by Add must stay current.
 */
#include "DataControl.h"

#include "Database.h"
#include "Messages.h"
#include "RecordSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

DataControl::DataControl(QWidget* parent, Database* db) : QWidget(parent)
{
    // With no database given, the current one is used, and one of the two must exist.
    Database* database = db ? db : Database::current();
    Q_ASSERT(database);
    m_recordset = new RecordSet(*database, this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const auto arrow = [this, layout](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(tip);
        button->setAutoRaise(true);
        // The arrows never take focus, so clicking one leaves the focus in the window's box.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    m_first = arrow("navFirst", QStyle::SP_MediaSkipBackward, tr("第一条"));
    m_previous = arrow("navPrevious", QStyle::SP_MediaSeekBackward, tr("上一条"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setMinimumWidth(120);
    layout->addWidget(m_caption, 1);
    m_next = arrow("navNext", QStyle::SP_MediaSeekForward, tr("下一条"));
    m_last = arrow("navLast", QStyle::SP_MediaSkipForward, tr("最后一条"));

    // Like the classic control, the arrows step one row past either end, leaving no current row.
    connect(m_first, &QToolButton::clicked, m_recordset, [this] {
        if (mayLeaveRow())
            m_recordset->moveFirst();
    });
    connect(m_last, &QToolButton::clicked, m_recordset, [this] {
        if (mayLeaveRow())
            m_recordset->moveLast();
    });
    connect(m_next, &QToolButton::clicked, m_recordset, [this] {
        // When the position is unknown, eof is not trusted and the move is tried anyway.
        if ((!m_recordset->eof() || m_recordset->absolutePosition() == RecordSet::PosUnknown) && mayLeaveRow())
            m_recordset->moveNext();
    });
    connect(m_previous, &QToolButton::clicked, m_recordset, [this] {
        if ((!m_recordset->bof() || m_recordset->absolutePosition() == RecordSet::PosUnknown) && mayLeaveRow())
            m_recordset->movePrevious();
    });
    connect(m_recordset, &RecordSet::moveComplete, this, [this] {
        updateArrows();
        emit moveComplete();
    });
    // Saving a new row frees the arrows without a move.
    connect(m_recordset, &RecordSet::rowsChanged, this, &DataControl::updateArrows);
}

DataControl::~DataControl() = default;

bool DataControl::refresh()
{
    // refreshed is emitted even when opening fails, so a grid bound to this control rebinds either
    // way.
    const bool ok = m_recordset->open(m_source);
    emit refreshed();
    return ok;
}

void DataControl::setKeepsNewRowCurrent(bool keep)
{
    // holdsNewRow depends on this flag, so the arrows are updated at once.
    m_keepNewRow = keep;
    updateArrows();
}

bool DataControl::holdsNewRow() const
{
    return m_keepNewRow && m_recordset->isNewRow();
}

bool DataControl::mayLeaveRow()
{
    // The window's own word first (a bound form names the box it could not store), then
    // whatever change is still pending in the row.
    if (m_leaveGuard && !m_leaveGuard())
        return false;
    return storePending();
}

bool DataControl::storePending()
{
    // A row begun by Add and never written into is dropped by the move, as it should be.
    if (m_recordset->isNewRow() || !m_recordset->hasPendingChange() || m_recordset->update())
        return true;
    msgBox(kNotSavedText, MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
    return false;
}

QString DataControl::caption() const
{
    return m_caption->text();
}

void DataControl::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void DataControl::updateArrows()
{
    // The arrows need a row at index 0 and no held new row. Previous and next also need the
    // current position to be inside the rows.
    const bool any = m_recordset->hasRowAt(0) && !holdsNewRow();
    m_first->setEnabled(any);
    m_last->setEnabled(any);
    m_previous->setEnabled(any && !m_recordset->bof());
    m_next->setEnabled(any && !m_recordset->eof());
}
