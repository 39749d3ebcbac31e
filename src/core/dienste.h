#pragma once
// The process-wide service objects. Start-up installs its own instances; when none is installed
// a default instance is created on first use. Tests install their own and remove them again
// with nullptr.

class ApiClass;
class zeit;

ApiClass& ApiDienst();
zeit& ZeitDienst();

// The caller keeps ownership; nullptr returns to the default instance.
void setApiDienst(ApiClass* dienst);
void setZeitDienst(zeit* dienst);
