/*
 * Shows a log's items in a list view, one row per line. LogLinesModel groups consecutive items
 * into lines, LogLineDelegate paints a row by walking its items left to right, and LogWidget
 * passes each new log state to the model. The model's Sync only takes items it has not taken yet,
 * starting over for another or shorter log, and it keeps the widest line's width, which the
 * delegate gives as every row's size hint. While paced, EntryAdded and Refresh only remember the
 * log, and Flush later runs Refresh with pacing off. LineText and ColourAt read the same items the
 * delegate paints, counting an icon as two characters.
 */
#include "gui/LogWidget.h"

#include "core/Log.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace pelmora::gui {

namespace {

// Side of a level icon in pixels.
constexpr int IconSize = 16;

// Colours of the Windows palette the styles name.
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// Room between a row's icon and its text, and around a row.
constexpr int IconGap = 4;
constexpr int RowPadding = 1;
// Stands for an icon in a line's text.
constexpr QChar IconChar(0xFFFC);

// Draws one bold 11-pixel character centred in the icon's square, one pixel below its top, over
// whatever shape is already painted.
void DrawMark(QPainter& p, const QString& mark, const QColor& color) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 1, IconSize, IconSize - 1), Qt::AlignCenter, mark);
}

} // namespace

// Any index other than warning or error gets the information icon. A new pixmap is painted on each
// call, and the delegate calls this once for each icon it paints.
QPixmap LevelIcon(int imageIndex) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (imageIndex) {
    case core::LogImageWarning: {
        // Amber triangle with an exclamation mark.
        QPainterPath triangle;
        // Apex at (8, 1) and base at y 14.5 from x 1 to x 15, so the outline stays inside the
        // 16-pixel square.
        triangle.moveTo(8, 1);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0x9A, 0x6A, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xC8, 0x20));
        p.drawPath(triangle);
        DrawMark(p, QStringLiteral("!"), Qt::black);
        break;
    }
    case core::LogImageError: {
        // Red disc with a white cross.
        p.setPen(QPen(QColor(0x90, 0x00, 0x00), 1));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    }
    default: {
        // Blue disc with a white "i".
        p.setPen(QPen(QColor(0x10, 0x30, 0x90), 1));
        p.setBrush(QColor(0x30, 0x60, 0xD0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        DrawMark(p, QStringLiteral("i"), Qt::white);
        break;
    }
    }
    return pixmap;
}

// Starts from Arial 10 pt at normal weight in the window text colour, then each style changes the
// colour and at most one attribute. Any number not listed falls through unchanged; for example,
// style 3 gives maroon italic at normal weight, and style 42 gives plain window text.
QTextCharFormat LogTextStyle(int styleNo, const QColor& windowText) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    f.setFontWeight(QFont::Normal);
    f.setForeground(windowText);
    switch (styleNo) {
    case 1:
        f.setForeground(Blue);
        f.setFontWeight(QFont::Bold);
        break;
    case 2:
        f.setForeground(Navy);
        f.setFontWeight(QFont::Bold);
        break;
    case 3:
        f.setForeground(Maroon);
        f.setFontItalic(true);
        break;
    case 4:
    case 5:
        f.setForeground(Green);
        f.setFontUnderline(true);
        break;
    case 7:
        f.setForeground(Maroon);
        break;
    case 8:
        f.setForeground(Red);
        break;
    case 9:
        f.setForeground(Blue);
        break;
    default: // 0 and 6: window text
        break;
    }
    return f;
}

// One row per line of the log: the items [First, First + Count) of the log.
class LogLinesModel : public QAbstractListModel {
public:
    // First indexes the log's Items. Count is at least 1, because Sync opens every line with one
    // item.
    struct Line {
        size_t First = 0;
        size_t Count = 0;
    };

    explicit LogLinesModel(QObject* parent) : QAbstractListModel(parent) {}

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    // Answers only the display role, with the line's text and no icon characters. Painting does
    // not use this; the delegate reads the items.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || log_ == nullptr)
            return {};
        return PlainText(index.row(), false);
    }

    const core::TLog* Log() const { return log_; }
    size_t Items() const { return items_; }
    // at() throws for a row outside the lines.
    const Line& LineAt(int row) const { return lines_.at(static_cast<size_t>(row)); }
    int Width() const { return width_; }

    // The line's text; with `icons`, an icon as U+FFFC and a blank.
    QString PlainText(int row, bool icons) const {
        QString text;
        const Line& line = LineAt(row);
        // Concatenates the items' texts. For example, an icon followed by "Start" gives U+FFFC, a
        // blank and "Start" (7 characters) with icons, and only "Start" without them.
        for (size_t i = line.First; i < line.First + line.Count; ++i) {
            const core::LogViewItem& item = log_->Items()[i];
            if (item.IsIcon) {
                if (icons)
                    text += IconChar + QStringLiteral(" ");
            } else {
                text += QString::fromStdString(item.Text);
            }
        }
        return text;
    }

    // Takes in the log's items not taken yet; true when lines were added.
    bool Sync(const core::TLog& log, const QColor& windowText) {
        const auto& items = log.Items();
        // Starts over when the log is another object or has fewer items than were taken, since
        // items_ would point past its end. All items are then taken again from item 0.
        if (&log != log_ || items.size() < items_) {
            beginResetModel();
            log_ = &log;
            lines_.clear();
            items_ = 0;
            width_ = 0;
            endResetModel();
        }
        // Nothing new: returns false, so LogWidget::Sync neither lays out again nor emits
        // LinesShown.
        if (items_ == items.size())
            return false;
        const size_t oldLines = lines_.size();
        // Set only while no line has been pushed in this call. After that, continuations belong to
        // rows that are about to be inserted.
        int changedRow = -1; // an existing last line that grows
        for (; items_ < items.size(); ++items_) {
            // For example, items A(starts) b c D(starts) e give lines {0, 3} and {3, 2}. The first
            // item of an empty model opens a line even without StartsLine.
            if (items[items_].StartsLine || lines_.empty()) {
                lines_.push_back({items_, 1});
            } else {
                ++lines_.back().Count;
                if (lines_.size() == oldLines)
                    changedRow = static_cast<int>(oldLines) - 1;
            }
        }
        // Measures from the grown row, or else from the first new row, so older rows are not
        // measured again. width_ only grows until a reset.
        for (size_t row = changedRow >= 0 ? static_cast<size_t>(changedRow) : oldLines;
             row < lines_.size(); ++row)
            width_ = std::max(width_, LineWidth(static_cast<int>(row), windowText));
        // The grown row already existed, so it is reported as changed. The rows from oldLines to
        // the end are reported as inserted.
        if (changedRow >= 0)
            emit dataChanged(index(changedRow), index(changedRow));
        if (lines_.size() > oldLines) {
            beginInsertRows({}, static_cast<int>(oldLines), static_cast<int>(lines_.size()) - 1);
            endInsertRows();
        }
        return true;
    }

    // The width the line's icons and texts take.
    int LineWidth(int row, const QColor& windowText) const {
        // Padding on both sides, plus the icon and gap for each icon, plus each text's advance in
        // its own style's font. For example, one icon and a 40-pixel text give 2 + 20 + 40 = 62.
        int x = 2 * RowPadding;
        const Line& line = LineAt(row);
        for (size_t i = line.First; i < line.First + line.Count; ++i) {
            const core::LogViewItem& item = log_->Items()[i];
            if (item.IsIcon)
                x += IconSize + IconGap;
            else
                x += QFontMetrics(LogTextStyle(item.StyleNo, windowText).font())
                         .horizontalAdvance(QString::fromStdString(item.Text));
        }
        return x;
    }

private:
    const core::TLog* log_ = nullptr; // compared and read, not owned
    size_t items_ = 0;                // items of the log taken in so far
    std::vector<Line> lines_;
    int width_ = 0; // the widest line's width
};

namespace {

// Paints a row: its icon and its texts, each in its style.
class LogLineDelegate : public QStyledItemDelegate {
public:
    // Reads the lines and the log through the model it holds by reference.
    LogLineDelegate(const LogLinesModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Saving and restoring keeps this row's font and pen from carrying into the next row
        // painted.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        // A selected row gets the highlight fill, and its texts are drawn in HighlightedText;
        // icons are drawn unchanged.
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QColor windowText = option.palette.color(QPalette::WindowText);
        const LogLinesModel::Line& line = model_.LineAt(index.row());
        int x = option.rect.left() + RowPadding;
        for (size_t i = line.First; i < line.First + line.Count; ++i) {
            const core::LogViewItem& item = model_.Log()->Items()[i];
            if (item.IsIcon) {
                // Centres the icon vertically in the row.
                const int y = option.rect.top() + (option.rect.height() - IconSize) / 2;
                painter->drawPixmap(x, y, LevelIcon(item.ImageIndex));
                x += IconSize + IconGap;
                continue;
            }
            const QTextCharFormat format = LogTextStyle(item.StyleNo, windowText);
            const QFont font = format.font();
            const QString text = QString::fromStdString(item.Text);
            const int width = QFontMetrics(font).horizontalAdvance(text);
            painter->setFont(font);
            painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                     : format.foreground().color());
            // The rectangle is one pixel wider than the measured advance, but x moves on by the
            // advance only, so the next item starts right after this text.
            painter->drawText(QRect(x, option.rect.top(), width + 1, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += width;
        }
        painter->restore();
    }

    // Every row gets the same hint, which the view relies on with uniform sizes. The height is the
    // taller of the icon and the bold style-0 font, plus padding; for example, a font 16 pixels
    // high gives max(16, 16) + 2 = 18. The width is the widest line, at least 1.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        QFont bold = LogTextStyle(0, option.palette.color(QPalette::WindowText)).font();
        bold.setBold(true);
        const int height = std::max(IconSize, QFontMetrics(bold).height()) + 2 * RowPadding;
        return {std::max(model_.Width(), 1), height};
    }

private:
    const LogLinesModel& model_;
};

} // namespace

// The model and the delegate are children of this widget.
LogWidget::LogWidget(QWidget* parent) : QListView(parent), model_(new LogLinesModel(this)) {
    setModel(model_);
    setItemDelegate(new LogLineDelegate(*model_, this));
    // Every row as high as the next: the view lays out only what it shows.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Horizontal scrolling is per pixel, because every row is as wide as the widest line.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // No eliding, so a long line is scrolled to rather than cut with an ellipsis.
    setTextElideMode(Qt::ElideNone);
}

LogWidget::~LogWidget() = default;

// Counts every item taken into the model, including items on rows not on screen.
size_t LogWidget::DrawnItems() const {
    return model_->Items();
}

int LogWidget::LineCount() const {
    return model_->rowCount();
}

// A line out of range gives the empty text.
QString LogWidget::LineText(int line) const {
    if (line < 0 || line >= model_->rowCount())
        return {};
    return model_->PlainText(line, true);
}

// Counts positions the way LineText builds its text: 2 for an icon, and the UTF-16 length for a
// text. For example, an icon then "Ab" in style 8: positions 0 and 1 are invalid (the icon), 2 and
// 3 are red, and 4 is invalid (past the end).
QColor LogWidget::ColourAt(int line, int pos) const {
    if (line < 0 || line >= model_->rowCount())
        return {};
    const LogLinesModel::Line& l = model_->LineAt(line);
    const QColor windowText = palette().color(QPalette::WindowText);
    int at = 0;
    for (size_t i = l.First; i < l.First + l.Count; ++i) {
        const core::LogViewItem& item = model_->Log()->Items()[i];
        const int length = item.IsIcon ? 2 : static_cast<int>(QString::fromStdString(item.Text).size());
        if (pos < at + length)
            return item.IsIcon ? QColor() : LogTextStyle(item.StyleNo, windowText).foreground().color();
        at += length;
    }
    return {};
}

// Only the log is kept; the entry itself is not read. Unlike Refresh, this neither scrolls nor
// repaints the viewport.
void LogWidget::EntryAdded(const core::TLog& log, const core::LogEntry&) {
    if (paced_) {
        pending_ = &log;
        return;
    }
    Sync(log);
}

// Leaving the paced mode shows what waits; entering it shows nothing.
void LogWidget::SetPaced(bool paced) {
    paced_ = paced;
    if (!paced_)
        Flush();
}

// pending_ is cleared and pacing is turned off before Refresh, so Refresh syncs instead of storing
// the log again. The previous mode is then restored, so a Flush made while paced leaves the widget
// paced.
void LogWidget::Flush() {
    if (pending_ == nullptr)
        return;
    const core::TLog* log = pending_;
    pending_ = nullptr;
    const bool paced = paced_;
    paced_ = false;
    Refresh(*log);
    paced_ = paced;
}

// Scrolls to the bottom and repaints even when Sync found nothing new.
void LogWidget::Refresh(const core::TLog& log) {
    if (paced_) {
        pending_ = &log;
        return;
    }
    Sync(log);
    scrollToBottom();
    viewport()->update();
}

// The width is read before the model syncs so a change can be detected. A new layout is done only
// when the width changed, since the view uses one size hint for all rows. LinesShown is emitted
// only when items were taken.
void LogWidget::Sync(const core::TLog& log) {
    const int width = model_->Width();
    if (!model_->Sync(log, palette().color(QPalette::WindowText)))
        return;
    // The rows' common size hint follows the widest line.
    if (model_->Width() != width)
        doItemsLayout();
    emit LinesShown();
}

// selectedRows gives no particular order, so the rows are sorted first. The lines are copied
// without icon characters and joined by newlines, with none at the end. All other keys go to
// QListView.
void LogWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList lines;
        for (const QModelIndex& row : rows)
            lines << model_->PlainText(row.row(), false);
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\n")));
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pelmora::gui
