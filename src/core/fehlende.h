#pragma once
// Small placeholders of the core: the drive test and procedures without effect.
#include <QString>
#include <QVariant>

// Whether the place a path names exists and is ready (a mounted medium, an existing folder).
bool LaufwerkDa(const QString& pfad);

// Context-help hook: does nothing and returns an empty value.
QVariant HilfeAnzeigen(const QString& hilfeCode);

void LeereProzedur();
void LeereProzedur1(const QVariant& a);
void LeereProzedur2(const QVariant& a, const QVariant& b);
