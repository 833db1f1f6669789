/*
 * Paints the two folder pictures in memory, each call on a new transparent pixmap, with one shared
 * pair of face and edge colours.
 */
#include "qt/outline_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>

namespace sorvane {

namespace {

// A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
QPixmap Blank(int width, int height) {
  QPixmap picture(width, height);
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
  // The lighter front goes on last, so that it covers the lower part of the darker back.
  painter.setBrush(folder_face);
  painter.drawPolygon(QPolygonF({{2.5, 5.5}, {11.5, 5.5}, {9.5, 10.5}, {0.5, 10.5}}));
  return picture;
}

}  // namespace sorvane
