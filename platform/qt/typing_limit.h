#pragma once
// What the user types or pastes into a one-line edit: the text up to its first line break
// (a pasted or dropped block of lines gives its first line), and at most the limit of
// characters. Unlike a maximum length the limit leaves alone a longer text that the program
// sets: that text is shown and read back whole, the user can still delete from it, and only
// growing it beyond the limit is refused. Every edit field and combo box of a dialog has one.
// Internal to the layer.

#include <QValidator>

class QLineEdit;

class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(QLineEdit* pEdit, int nMaxChars);
    void SetLimit(int nMaxChars) { m_nMaxChars = nMaxChars; }

    State validate(QString& strInput, int& nPos) const override;

    // While one lives, the program sets the text of pEdit whole, whatever its limit.
    class Bypass {
    public:
        explicit Bypass(QLineEdit* pEdit);
        ~Bypass();
        Bypass(const Bypass&) = delete;
        Bypass& operator=(const Bypass&) = delete;

    private:
        TypingLimit* m_pLimit;
    };

    // Sets or replaces the limit of pEdit (0: none), keeping the one-line rule.
    static void Apply(QLineEdit* pEdit, int nMaxChars);

private:
    int InsertionStart(const QString& strInput, int nPos) const;

    QString m_strLast; // the text before the edit being validated
    int m_nMaxChars;
    int m_nBypass = 0;
};
