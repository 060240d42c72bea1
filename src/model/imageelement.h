#pragma once

#include "model/genericelement.h"

#include <QString>

// A picture presented by a container.
class ImageElement : public GenericElement
{
    Q_OBJECT
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString image READ image WRITE setImage NOTIFY imageChanged)

public:
    // Editing constructor; a run-time element (runtimeElement true) gets its own record.
    explicit ImageElement(QObject* parent = nullptr, bool runtimeElement = false);
    // A run copy (the default) has a timing record of its own; an editing copy has none.
    ImageElement(const ImageElement& other, bool runtimeElement = true);
    ~ImageElement() override;

    int fillMode() const { return m_fillMode; }
    QString name() const { return m_name; }
    QString image() const { return m_image; }

    // Loads the source unconditionally (always emits imageChanged) and sets the duration.
    Q_INVOKABLE void addImage(QString source, int slideDuration, int containerStart = 0);

public slots:
    void setVisible(bool visible) override;
    void setFillMode(int fillMode);
    void setName(QString name);
    void setImage(QString image);

signals:
    void fillModeChanged(int fillMode);
    void nameChanged(QString name);
    void imageChanged(QString image);

private:
    int m_fillMode = 1;
    QString m_name;
    QString m_image;
};
