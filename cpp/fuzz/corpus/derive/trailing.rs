struct S; struct T;
