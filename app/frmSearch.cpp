/*
 * Searches the current database as the user types. Each text change calls GlobalSearch::search,
 * keeps the hits in m_hits and shows them grouped by caption, with matched parts in bold through
 * the MarkedText delegate. Each result item stores its index into m_hits. Opening an item fetches
 * that Hit, and openWindowOn loads the window, moves its recordset for the hit's table to the
 * hit's row and shows it modal. An event filter lets Enter and Down move between the box and the
 * tree.
 */
#include "frmSearch.h"

#include "DataControl.h"
#include "Database.h"
#include "Named.h"
#include "RecordSet.h"
#include "TextCheck.h"
#include "WindowHost.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds a result's index into m_hits. Group headers and the no-match line lack it, so openResult
// refuses them.
constexpr int kHitRole = Qt::UserRole + 1;

// A result's text with what matched in bold: each Han character typed and each Latin word.
QString marked(const QString& text, const QString& typed)
{
    QStringList pieces;
    QString word;
    for (const char32_t c : typed.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (isHan(c) || !QChar::isLetterOrNumber(c)) {
            if (!word.isEmpty())
                pieces << word;
            word.clear();
            if (isHan(c))
                pieces << one;
        } else {
            word += one;
        }
    }
    if (!word.isEmpty())
        pieces << word;
    QString html;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        for (const QString& piece : pieces)
            if (text.mid(i, piece.size()).compare(piece, Qt::CaseInsensitive) == 0)
                length = std::max(length, piece.size());
        if (length > 0) {
            html += QStringLiteral("<b style=\"color:#b03000\">") + text.mid(i, length).toHtmlEscaped() +
                    QStringLiteral("</b>");
            i += length;
        } else {
            html += text.mid(i, 1).toHtmlEscaped();
            ++i;
        }
    }
    return html;
}

// Draws an item's text as the little HTML the results carry.
class MarkedText : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the background and selection with the text removed, then lays the item's HTML out in a
    // QTextDocument and paints it centred vertically in the style's text rectangle.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString html = item.text;
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QTextDocument document;
        document.setDefaultFont(item.font);
        document.setHtml(html);
        painter->save();
        const QRect area = item.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        painter->translate(area.topLeft() + QPoint(0, (area.height() - int(document.size().height())) / 2));
        document.drawContents(painter, QRectF(0, 0, area.width(), area.height()));
        painter->restore();
    }
};

} // namespace

frmSearch::frmSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(tr("全局搜索"));
    resize(640, 480);
    auto* hint = new QLabel(tr("输入要找的文字、姓名拼音或拼音首字母、电话号码中的数字:"), this);
    txtSearch = named(new QLineEdit(this), "txtSearch");
    hint->setBuddy(txtSearch);
    tvwResults = named(new QTreeWidget(this), "tvwResults");
    tvwResults->setHeaderHidden(true);
    tvwResults->setItemDelegate(new MarkedText(tvwResults));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(txtSearch);
    layout->addWidget(tvwResults, 1);

    // Every edit, including setText, reruns the whole search.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearch::runSearch);
    connect(tvwResults, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { openResult(item); });
    txtSearch->installEventFilter(this);
    tvwResults->installEventFilter(this);
}

void frmSearch::setText(const QString& text)
{
    txtSearch->setText(text);
    txtSearch->setFocus();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the box opens the first result; Down goes into the results.
        if (watched == txtSearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The first result is the first child of the first group. The no-match line has no
            // child, so nothing opens.
            QTreeWidgetItem* first =
                tvwResults->topLevelItemCount() > 0 ? tvwResults->topLevelItem(0)->child(0) : nullptr;
            if (first)
                openResult(first);
            // Consumed even when nothing opens, so the key goes no further.
            return true;
        }
        if (watched == txtSearch && key == Qt::Key_Down && tvwResults->topLevelItemCount() > 0) {
            tvwResults->setFocus();
            tvwResults->setCurrentItem(tvwResults->topLevelItem(0)->child(0));
            return true;
        }
        if (watched == tvwResults && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openResult(tvwResults->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clears first, so without a database the tree stays empty. Groups are looked up by caption in the
// hash but appear in the tree in the order their first hit arrives.
void frmSearch::runSearch()
{
    tvwResults->clear();
    Database* db = Database::current();
    if (!db)
        return;
    const QString typed = txtSearch->text();
    m_hits = GlobalSearch::search(*db, typed);
    QHash<QString, QTreeWidgetItem*> groups;
    for (int i = 0; i < m_hits.size(); ++i) {
        const GlobalSearch::Hit& hit = m_hits.at(i);
        QTreeWidgetItem*& group = groups[hit.caption];
        if (!group) {
            group = new QTreeWidgetItem(tvwResults, {hit.caption.toHtmlEscaped()});
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {marked(hit.text, typed)});
        item->setData(0, kHitRole, i);
    }
    // Appends the child count to each header, e.g. a caption with three hits becomes
    // "<b>caption</b> (3)". The caption was escaped earlier, so the result is valid HTML.
    for (QTreeWidgetItem* group : std::as_const(groups))
        group->setText(0, QStringLiteral("<b>%1</b> (%2)").arg(group->text(0)).arg(group->childCount()));
    // The no-match line appears only for non-blank input; a blank box shows nothing.
    if (!typed.trimmed().isEmpty() && m_hits.isEmpty())
        new QTreeWidgetItem(tvwResults, {tr("没有找到“%1”.").arg(typed.trimmed()).toHtmlEscaped()});
}

// The window is loaded hidden so its recordset can be positioned first. Only the first DataControl
// with an open recordset on the hit's table, compared ignoring case, is used. If the rowid is not
// found, that recordset stays where it was. The result is false only when the window cannot be
// loaded.
bool frmSearch::openWindowOn(const GlobalSearch::Hit& hit)
{
    QWidget* window = WindowHost::instance().load(hit.window);
    if (!window)
        return false;
    for (DataControl* control : window->findChildren<DataControl*>()) {
        RecordSet* rs = control->recordset();
        if (rs->isOpen() && rs->tableName().compare(hit.table, Qt::CaseInsensitive) == 0) {
            const int row = rs->indexOfRowid(hit.rowid);
            if (row >= 0)
                rs->moveToIndex(row);
            break;
        }
    }
    WindowHost::instance().show(hit.window, ShowMode::Modal);
    return true;
}

bool frmSearch::openResult(QTreeWidgetItem* item)
{
    if (!item || !item->data(0, kHitRole).isValid())
        return false;
    const int index = item->data(0, kHitRole).toInt();
    // The range check guards against an index outside the current m_hits list.
    return index >= 0 && index < m_hits.size() && openWindowOn(m_hits.at(index));
}
