#pragma once
// A static text or icon of a dialog (STATIC, and any class the layer does not know): a QLabel.
// Internal to the layer.

#include "platform/qt/widget_adapter.h"

struct DialogItemTemplate;
class DialogWidget;
class QLabel;

class StaticTextAdapter : public WidgetAdapter {
public:
    StaticTextAdapter(const DialogItemTemplate& item, DialogWidget& window,
                      const NotifyDialog& notify);

    QString NameForNext() const override;
    bool IsFocusable() const override { return false; }

protected:
    void ShowText(const CString& strText) override;

private:
    QLabel* Label() const;
};
