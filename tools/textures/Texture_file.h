#ifndef TOOLS_TEXTURES_TEXTURE_FILE_H
#define TOOLS_TEXTURES_TEXTURE_FILE_H

#include <QDir>
#include <QImage>

#include <iostream>

// Writes <data>/textures/<name>, saying on standard error when it cannot.
inline bool save_texture(QImage const& image, QDir const& data, QString const& name)
{
    QString const path = data.filePath("textures/" + name);
    if (image.save(path)) return true;
    std::cerr << "cannot write " << path.toStdString() << std::endl;
    return false;
}

#endif
