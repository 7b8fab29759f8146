#pragma once

#include "OperationError.h"

// The refusals of the sale form's checks: each carries only its Italian message.
class EIdArticolo : public RefusedError {
public:
    using RefusedError::RefusedError;
};

class EIdVariante : public RefusedError {
public:
    using RefusedError::RefusedError;
};

class EIdMessaggio : public RefusedError {
public:
    using RefusedError::RefusedError;
};

class EVarianteMessaggio : public RefusedError {
public:
    using RefusedError::RefusedError;
};

class EScalareQta : public RefusedError {
public:
    using RefusedError::RefusedError;
};

class ENessunaOperazione : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// A column the sale form's grid does not have: a fault of the form, not of the operator.
class EInvalidColumn : public OperationError {
public:
    using OperationError::OperationError;
};
