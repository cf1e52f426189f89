/*
 * Answers a screen reader's questions about a line edit and carries out its edits, keeping no copy
 * of the text: answers are read from the box at the time of the call. Offsets refer to the
 * displayed text, which in a password box is the mask, and an end offset lies just past the last
 * character. Inserting and deleting both come down to replaceText, which sets the whole text anew
 * and then places the caret.
 */
#include "platform/controls/text_box_accessible.h"

#include "platform/controls/covered_controls.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace platform {

TextBoxAccessible::TextBoxAccessible(QLineEdit *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QLineEdit *TextBoxAccessible::box() const
{
    return static_cast<QLineEdit *>(widget());
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller casts the void pointer straight back to the interface it asked for, so it must
    // point at that very base, which has its own address within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = box()->isReadOnly();
    state.editable = !box()->isReadOnly();
    state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    state.invisible = state.invisible || isOutOfSight(*box());
    return state;
}

QString TextBoxAccessible::text(QAccessible::Text type) const
{
    return type == QAccessible::Value ? box()->displayText() : QAccessibleWidget::text(type);
}

void TextBoxAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type == QAccessible::Value)
        box()->setText(text);
    else
        QAccessibleWidget::setText(type, text);
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const bool selected = selectionIndex == 0 && box()->hasSelectedText();
    *startOffset = selected ? box()->selectionStart() : 0;
    *endOffset = selected ? box()->selectionEnd() : 0;
}

int TextBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

// A line edit holds one selection: a new one replaces it.
void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The line edit takes a length: 2 to 5 becomes start 2, length 3. Offsets in reverse order
    // give a negative length, which selects backwards from startOffset.
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    // Without this, 5 to 4 would ask mid for a length of -1, which means everything from 5 on.
    if (startOffset > endOffset)
        return {};
    return box()->displayText().mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const
{
    return static_cast<int>(box()->displayText().size());
}

// Measured from the caret, the one place in the line the box tells.
QRect TextBoxAccessible::characterRect(int offset) const
{
    const QString shown = box()->displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(box()->font());
    const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret at 5, character 2 starts to its left by the width of characters 2 to 4.
    // Scrolling and alignment need no sums of their own, being already in the caret's place.
    const int left = caret.x() + metrics.horizontalAdvance(shown.left(offset))
        - metrics.horizontalAdvance(shown.left(box()->cursorPosition()));
    const QRect local(left, caret.y(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    return QRect(box()->mapToGlobal(local.topLeft()), local.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = box()->mapFromGlobal(point);
    return box()->rect().contains(local) ? box()->cursorPositionAt(local) : -1;
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The line edit scrolls to keep its caret in view, so the start, set last, wins where both
    // ends do not fit. The caret stays there.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

// The whole text, the caret's place after its end included, is one run of
// the box's own font and colours.
QString TextBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    const bool inside = offset >= 0 && offset <= characterCount();
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? characterCount() : -1;
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    // setText leaves the caret at the end of the line; two characters inserted at 3 must leave it
    // at 5. It also clears the selection and the undo history.
    box()->setCursorPosition(startOffset + static_cast<int>(text.size()));
}

} // namespace platform
