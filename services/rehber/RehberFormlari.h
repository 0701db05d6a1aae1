#pragma once

// The start-up of the address book: registered by class name, so that Ctrl+Shift+F11 on the
// list forms opens it, and the SMS account's password named as a secret setting, so that the
// settings editor shows it masked and stores it sealed.
void RehberFormlariniKur();
