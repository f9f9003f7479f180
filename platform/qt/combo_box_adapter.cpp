/*
 * Builds a combo box from its template item and handles its text, focus and placement. The
 * constructor turns the template's height into a number of list rows, while Place keeps at most
 * the closed box's height. Naming and focus also reach the inner line edit when there is one.
 */
#include "platform/qt/combo_box_adapter.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "platform/dialog_template.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/std_text.h"
#include "platform/qt/typing_limit.h"

ComboBoxAdapter::ComboBoxAdapter(const DialogItemTemplate& item, DialogWidget& window,
                                 const NotifyDialog& /*notify*/)
    : WidgetAdapter(new QComboBox(&window), item.pszText)
{
    QComboBox* pCombo = Combo();
    constexpr unsigned long kDropDownList = 0x3UL;
    // Both low bits must be set: style 0x2 stays editable, 0x3 does not.
    pCombo->setEditable((item.dwStyle & kDropDownList) != kDropDownList);
    pCombo->setInsertPolicy(QComboBox::NoInsert); // the program fills the list itself
    pCombo->setDuplicatesEnabled(true);
    if (pCombo->isEditable()) {
        // An editable QComboBox otherwise completes typed text by itself.
        pCombo->setCompleter(nullptr);
        TypingLimit::Apply(pCombo->lineEdit(), 0);
    }
    // The template's height includes the dropped-down list.
    const DialogBaseUnits& units = window.BaseUnits();
    int nListHeight = DialogUnitsToPixelsY(item.cy, units) - pCombo->sizeHint().height();
    // With cy 80, units.cy 16 and a closed box of 25 pixels: 160 - 25 = 135, and 135 / 16 gives 8
    // rows.
    pCombo->setMaxVisibleItems(std::max(1, nListHeight / std::max(1, units.cy)));
}

QComboBox* ComboBoxAdapter::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

void ComboBoxAdapter::Place(const QRect& rcPlace)
{
    QRect rc = rcPlace;
    rc.setHeight(std::min(rc.height(), Combo()->sizeHint().height()));
    WidgetAdapter::Place(rc);
}

void ComboBoxAdapter::ShowText(const CString& strText)
{
    TypingLimit::Bypass bypass(Combo()->lineEdit());
    Combo()->setEditText(QString::fromStdString(strText));
}

CString ComboBoxAdapter::GetText() const
{
    return ToStdString(Combo()->currentText());
}

void ComboBoxAdapter::SetAccessibleName(const QString& strName)
{
    WidgetAdapter::SetAccessibleName(strName);
    // Null when the box is not editable.
    if (QLineEdit* pEdit = Combo()->lineEdit())
        pEdit->setAccessibleName(strName);
}

void ComboBoxAdapter::TakeFocus()
{
    WidgetAdapter::TakeFocus();
    if (QLineEdit* pEdit = Combo()->lineEdit())
        pEdit->selectAll();
}
