#pragma once

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QByteArray>
#include <QDebug>
#include <QList>

#include <utility>

namespace client_server_protocol_impl {

/// The frame that every entity serializer shares, each passing only its own elements: an entity
/// is its elements in an argument list, a null entity is zero bytes, and a list of entities is one
/// ByteArray element per entity. Readers return false, logging the reader's error text, and leave
/// their output untouched when the bytes do not hold what they expect.
///
/// Readers log under the function name their caller passes (its Q_FUNC_INFO): log lines and log
/// filters go on naming the serializer, not this template.
class EntitySerializer
{
public:
    /// writeElements(&args) appends the elements of the entity; it is not called for a null one.
    template <typename Entity, typename WriteElements>
    static QByteArray toByteArray(const Entity& entity, WriteElements writeElements)
    {
        if (entity.isNull()) {
            return QByteArray();
        }
        ArgList args;
        writeElements(&args);
        return args.data();
    }

    /// readElements(reader) reads every element and returns what builds the entity from them.
    /// The build runs only once all reads have succeeded, so that the parsers of an entity's
    /// parts (properties, enumerations) never see the values of a failed read.
    template <typename Entity, typename ReadElements>
    static bool fromByteArray(const QByteArray& serializedEntity, Entity* entity,
        const char* function, ReadElements readElements)
    {
        if (serializedEntity.isEmpty()) {
            *entity = Entity();
            return true;
        }
        ArgReader it(serializedEntity);
        if (it.hasError()) {
            logError(function, it);
            return false;
        }
        const auto build = readElements(it);
        if (it.hasError()) {
            logError(function, it);
            return false;
        }
        *entity = build();
        return true;
    }

    template <typename Entity>
    static QByteArray listToByteArray(
        const QList<Entity>& entities, QByteArray (*writeOne)(const Entity&))
    {
        ArgList args;
        for (const Entity& entity : entities) {
            args.appendByteArray(writeOne(entity));
        }
        return args.data();
    }

    /// The entities read, in order and with repeats, become an Entities built from their list:
    /// a set type sorts them and drops the repeats.
    template <typename Entity, typename Entities>
    static bool listFromByteArray(const QByteArray& serializedEntities, Entities* entities,
        const char* function, bool (*readOne)(const QByteArray&, Entity*))
    {
        ArgReader it(serializedEntities);
        if (it.hasError()) {
            logError(function, it);
            return false;
        }
        QList<Entity> result;
        while (it.hasNext()) {
            const QByteArray serializedEntity = it.nextByteArray();
            if (it.hasError()) {
                logError(function, it);
                return false;
            }
            Entity entity;
            if (!readOne(serializedEntity, &entity)) {
                return false;
            }
            result.append(entity);
        }
        *entities = Entities(std::move(result));
        return true;
    }

private:
    static void logError(const char* function, const ArgReader& reader)
    {
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, function).critical()
            << reader.errorText();
    }
};

} // namespace client_server_protocol_impl
