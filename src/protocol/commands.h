/*
 * Declares one builder per controller command or variant, each returning the text of a single line
 * without its ending. The X, Y and Both variants of SPD and PIC differ only in which
 * comma-separated field they fill.
 */
#pragma once

#include "core/axis.h"

#include <QString>
#include <QtGlobal>

// Command texts for the controller, without the closing CR.
namespace klx::cmd {

QString ver();
QString pos();
QString spdQuery();
QString idc(Axis axis);
QString inr(Axis axis);
QString erd(Axis axis);
// With twoAxisModel, a trailing comma is added after the X speed; picX adds ",0" in the same way.
QString spdX(qint64 speed, bool twoAxisModel);
QString spdY(qint64 speed);
QString spdBoth(const QString &xField, const QString &yField);
QString jog(const QString &sign, Axis axis);
QString jogBoth(const QString &signX, const QString &signY);
QString picX(const QString &sign, qint64 pulses, bool twoAxisModel);
QString picY(const QString &sign, qint64 pulses);
QString picBoth(const QString &signX, qint64 pulsesX, const QString &signY, qint64 pulsesY);
QString sto(const QString &axes);
QString cll(Axis axis);
QString rst();
QString hom(const QString &axes);
QString oge(const QString &axes);
QString prg(const QString &axes, int reg);
QString prs(const QString &axes);
QString pst(const QString &axes, int reg);
QString psp(const QString &axes);
QString edp(const QString &axes);
QString out(quint32 outputBits);
QString sci(const QString &speed);
QString set(Axis axis);
QString ihs(Axis axis, int reg16, quint16 value);
QString ixs(Axis axis, int reg, quint32 value);
QString ixr(Axis axis, int reg);

} // namespace klx::cmd
