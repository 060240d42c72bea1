#pragma once

#include "model/genericelement.h"

#include <QString>

// A text presented by a container; textSource holds the text itself. Its setters always emit.
class TextElement : public GenericElement
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString textSource READ textSource WRITE setTextSource NOTIFY textSourceChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QString colorText READ colorText WRITE setColorText NOTIFY colorTextChanged)
    Q_PROPERTY(int pixelSizeP READ pixelSizeP WRITE setPixelSizeP NOTIFY pixelSizePChanged)
    Q_PROPERTY(int wrapMode READ wrapMode WRITE setWrapMode NOTIFY wrapModeChanged)
    Q_PROPERTY(int textVAlign READ textVAlign WRITE setTextVAlign NOTIFY textVAlignChanged)
    Q_PROPERTY(int textHAlign READ textHAlign WRITE setTextHAlign NOTIFY textHAlignChanged)
    Q_PROPERTY(bool isBold READ isBold WRITE setIsBold NOTIFY isBoldChanged)
    Q_PROPERTY(QString textPath READ textPath WRITE setTextPath NOTIFY textPathChanged)

public:
    // Editing constructor; a run-time element (runtimeElement true) gets its own record.
    explicit TextElement(QObject* parent = nullptr, bool runtimeElement = false);
    // A run copy (the default) has a timing record of its own and no textPath; an editing
    // copy has every field and no record.
    TextElement(const TextElement& other, bool runtimeElement = true);
    ~TextElement() override;

    QString name() const { return m_name; }
    QString textSource() const { return m_textSource; }
    QString fontFamily() const { return m_fontFamily; }
    QString colorText() const { return m_colorText; }
    int pixelSizeP() const { return m_pixelSizeP; }
    int wrapMode() const { return m_wrapMode; }
    int textVAlign() const { return m_textVAlign; }
    int textHAlign() const { return m_textHAlign; }
    bool isBold() const { return m_isBold; }
    QString textPath() const { return m_textPath; }

    // Qt Quick enumeration names for the slide document generator.
    QString getWrapMode() const;
    QString getTextVAlign() const;
    QString getTextHAlign() const;

    // Reads the UTF-8 file named by source ("file:///" removed) into textSource (empty when
    // it cannot be read), sets the duration and emits textSourceChanged. textPath is untouched.
    Q_INVOKABLE void addText(QString source, int slideDuration, int containerStart = 0);

public slots:
    void setVisible(bool visible) override;
    void setName(QString name);
    void setTextSource(QString textSource);
    void setFontFamily(QString fontFamily);
    void setColorText(QString colorText);
    void setPixelSizeP(int pixelSizeP);
    void setWrapMode(int wrapMode);
    void setTextVAlign(int textVAlign);
    void setTextHAlign(int textHAlign);
    void setIsBold(bool isBold);
    void setTextPath(QString textPath);

signals:
    void nameChanged(QString name);
    void textSourceChanged(QString textSource);
    void fontFamilyChanged(QString fontFamily);
    void colorTextChanged(QString colorText);
    void pixelSizePChanged(int pixelSizeP);
    void wrapModeChanged(int wrapMode);
    void textVAlignChanged(int textVAlign);
    void textHAlignChanged(int textHAlign);
    void isBoldChanged(bool isBold);
    void textPathChanged(QString textPath);

private:
    QString m_name;
    QString m_textSource;
    QString m_fontFamily = QStringLiteral("Arial");
    QString m_colorText = QStringLiteral("black");
    int m_pixelSizeP = 5;
    // Text.Wrap: at word boundaries, and inside a word only where the word alone is too long.
    int m_wrapMode = 4;
    int m_textVAlign = 128;
    int m_textHAlign = 4;
    bool m_isBold = false;
    QString m_textPath;
};
