// A build in a folder of its own that the test fills with PNG pictures,
// without placeholder pictures for missing files; and the two-coloured
// picture that shows how a picture was turned.
#pragma once

#include "PictureFiles.h"

#include "engine/BuildSupport.h"

class PictureFolderRun : public BuildRun {
protected:
    PictureFolderRun() { settings.Main.UsePlaceholders = false; }

    void Write(const QString& name, const QImage& picture)
    {
        ASSERT_TRUE(WritePictureFile(folder.filePath(name), picture, "PNG")) << name.toStdString();
    }
};

// A square, red on its left half and blue on its right.
inline QImage HalfRedBlue(int size)
{
    QImage half = Filled(size, size, qRgb(255, 0, 0));
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x)
            half.setPixel(x, y, qRgb(0, 0, 255));
    return half;
}
