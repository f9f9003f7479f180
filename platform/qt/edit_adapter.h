#pragma once
// An edit field of a dialog (EDIT): a QLineEdit. Internal to the layer.

#include "platform/qt/widget_adapter.h"

struct DialogItemTemplate;
class DialogWidget;
class QLineEdit;

class EditAdapter : public WidgetAdapter {
public:
    EditAdapter(const DialogItemTemplate& item, DialogWidget& window, const NotifyDialog& notify);

    CString GetText() const override;
    bool IsNamedByLabel() const override { return true; }
    void TakeFocus() override;

protected:
    void ShowText(const CString& strText) override;

private:
    QLineEdit* Edit() const;
};
