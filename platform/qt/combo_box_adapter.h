#pragma once
// A combo box of a dialog (COMBOBOX): a QComboBox, editable unless it is a drop-down list.
// Internal to the layer.

#include "platform/qt/widget_adapter.h"

struct DialogItemTemplate;
class DialogWidget;
class QComboBox;

class ComboBoxAdapter : public WidgetAdapter {
public:
    ComboBoxAdapter(const DialogItemTemplate& item, DialogWidget& window,
                    const NotifyDialog& notify);

    CString GetText() const override;
    void SetAccessibleName(const QString& strName) override;
    bool IsNamedByLabel() const override { return true; }
    void TakeFocus() override;
    void Place(const QRect& rcPlace) override;

protected:
    void ShowText(const CString& strText) override;

private:
    QComboBox* Combo() const;
};
