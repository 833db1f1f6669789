/*
 * Paints the small tree pictures at run time with QPainter. Each drawing function starts from a
 * transparent 12 x 12 pixmap and draws filled outlines on it. The two folders share one pair of
 * colours, so closed and open read as the same object.
 */
#include "windows/outline_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace sorvane {

namespace {

QPixmap Blank(int width, int height) {
  QPixmap picture(width, height);
  // A new pixmap holds undefined pixels, which would show around the shape without this fill.
  picture.fill(Qt::transparent);
  return picture;
}

const QColor folder_face(0xF0, 0xC8, 0x50);
const QColor folder_edge(0x80, 0x60, 0x10);

}  // namespace

QPixmap Closed_folder_picture() {
  QPixmap picture = Blank(12, 12);
  QPainter painter(&picture);
  painter.setPen(folder_edge);
  painter.setBrush(folder_face);
  // Corners at .5 lie on pixel centres: 0.5 is the first of the 12 columns, 11.5 the last.
  painter.drawPolygon(
      QPolygonF({{0.5, 2.5}, {4.5, 2.5}, {5.5, 3.5}, {11.5, 3.5}, {11.5, 10.5}, {0.5, 10.5}}));
  painter.drawLine(QPointF(0.5, 4.5), QPointF(11.5, 4.5));
  return picture;
}

QPixmap Open_folder_picture() {
  QPixmap picture = Blank(12, 12);
  QPainter painter(&picture);
  painter.setPen(folder_edge);
  painter.setBrush(folder_face.darker(115));
  painter.drawPolygon(
      QPolygonF({{0.5, 2.5}, {4.5, 2.5}, {5.5, 3.5}, {10.5, 3.5}, {10.5, 10.5}, {0.5, 10.5}}));
  // Painted second, the lighter front covers the lower part of the darker back.
  painter.setBrush(folder_face);
  painter.drawPolygon(QPolygonF({{2.5, 5.5}, {11.5, 5.5}, {9.5, 10.5}, {0.5, 10.5}}));
  return picture;
}

QPixmap Leaf_picture() {
  QPixmap picture = Blank(12, 12);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x20, 0x60, 0x20), 1));
  painter.setBrush(QColor(0x60, 0xB0, 0x40));
  QPainterPath leaf;
  leaf.moveTo(1.5, 10.5);
  leaf.cubicTo(1.5, 4.0, 5.0, 1.0, 10.5, 1.5);
  leaf.cubicTo(11.0, 7.0, 8.0, 10.5, 1.5, 10.5);
  painter.drawPath(leaf);
  painter.drawLine(QPointF(1.5, 10.5), QPointF(8.0, 4.0));
  return picture;
}

}  // namespace sorvane
